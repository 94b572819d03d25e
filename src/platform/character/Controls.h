#pragma once
// What the characters and the car read from the player: a move stick, a look
// stick and held buttons. Controllers find presses themselves (held now, not
// held at their last read), so a source only has to say what is down.
//
// The input module (keyboard, touch, on-screen buttons) provides a
// ControlSource and installs it with setControls(); until then, and in tests,
// a ScriptedControls stands in. Main thread only.
#include <array>

#include "platform/scene/Math.h"

namespace mecha {

enum class Control { Jump, Sprint, Crouch, Attack, Special, Accelerate, Brake, SteerLeft, SteerRight, Count };

class ControlSource {
public:
    virtual ~ControlSource() = default;
    virtual Vec2 move() const = 0;            // x right, y forward, length <= 1
    virtual Vec2 look() const { return {}; }  // x: orbit right, y: up, each [-1, 1]
    virtual bool held(Control c) const = 0;
};

// Controls set by code: tests, demo scripts and on-screen buttons.
class ScriptedControls final : public ControlSource {
public:
    Vec2 move() const override { return move_; }
    Vec2 look() const override { return look_; }
    bool held(Control c) const override { return held_[size_t(c)]; }
    void setMove(Vec2 m) { move_ = m; }
    void setLook(Vec2 l) { look_ = l; }
    void hold(Control c, bool down = true) { held_[size_t(c)] = down; }
    void releaseAll() { held_.fill(false); move_ = {}; look_ = {}; }

private:
    Vec2 move_{}, look_{};
    std::array<bool, size_t(Control::Count)> held_{};
};

// The source controllers read unless they were given their own.
ControlSource& controls();
// Installs a source (nullptr: back to the built-in scripted one). Not owned.
void setControls(ControlSource* source);
ScriptedControls& scriptedControls();

// Presses seen by one reader: call read() once per frame.
class PressTracker {
public:
    void read(const ControlSource& s) {
        for (size_t i = 0; i < now_.size(); ++i) {
            was_[i] = now_[i];
            now_[i] = s.held(Control(i));
        }
    }
    bool held(Control c) const { return now_[size_t(c)]; }
    bool pressed(Control c) const { return now_[size_t(c)] && !was_[size_t(c)]; }

private:
    std::array<bool, size_t(Control::Count)> now_{}, was_{};
};

}  // namespace mecha
