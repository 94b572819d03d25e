#pragma once
// What the characters and the car read from the player: a move stick and held
// buttons. Controllers find presses themselves (held now and not at their
// last read, or gone down since the last frame), so a source says what is
// down and, where it can, what went down: a tap shorter than a frame (a
// quick key, a phone tap) is down and up again before anyone reads it.
//
// By default they read the player's input (platform/input: keys, the
// on-screen stick and buttons): axes Horizontal/Vertical; buttons Jump, Boost
// (sprint), Transform (special), Attack (or F), Crouch (or C), Accelerate,
// Brake, SteerLeft, SteerRight. Tests and demo scripts install a
// ScriptedControls with setControls(), or give a controller its own source.
// Main thread only.
#include <array>
#include <string>

#include "platform/scene/Math.h"

namespace mecha {

enum class Control { Jump, Sprint, Crouch, Attack, Special, Accelerate, Brake, SteerLeft, SteerRight, Count };

class ControlSource {
public:
    virtual ~ControlSource() = default;
    virtual Vec2 move() const = 0;            // x right, y forward, length <= 1
    virtual bool held(Control c) const = 0;
    // Went down since the last frame, even if it is already up again.
    virtual bool wentDown(Control) const { return false; }
};

// Controls set by code: tests, demo scripts and on-screen buttons.
class ScriptedControls final : public ControlSource {
public:
    Vec2 move() const override { return move_; }
    bool held(Control c) const override { return held_[size_t(c)]; }
    void setMove(Vec2 m) { move_ = m; }
    void hold(Control c, bool down = true) { held_[size_t(c)] = down; }
    void releaseAll() { held_.fill(false); move_ = {}; }

private:
    Vec2 move_{};
    std::array<bool, size_t(Control::Count)> held_{};
};

// The source controllers read unless they were given their own.
ControlSource& controls();
// Installs a source (nullptr: back to the player's input). Not owned.
void setControls(ControlSource* source);
ScriptedControls& scriptedControls();

// One entry of a controller's input map: the names that drive one input of
// the player's. `keyboard` is a key name as Input.h spells them ("X",
// "Space", "LeftShift"); `gamepad` a pad button as Input.h spells them ("X",
// "A", "LeftShoulder"); `onScreen` the name an on-screen VirtualButton holds.
// Reads the player's input directly, whatever ControlSource is installed.
struct InputBinding {
    std::string keyboard, gamepad, onScreen;
    bool held() const;
    bool pressed() const;  // went down this frame
};

// Presses seen by one reader: call read() once per frame.
class PressTracker {
public:
    void read(const ControlSource& s) {
        for (size_t i = 0; i < now_.size(); ++i) {
            const bool was = now_[i];
            now_[i] = s.held(Control(i));
            pressed_[i] = (now_[i] && !was) || s.wentDown(Control(i));
        }
    }
    bool held(Control c) const { return now_[size_t(c)]; }
    bool pressed(Control c) const { return pressed_[size_t(c)]; }

private:
    std::array<bool, size_t(Control::Count)> now_{}, pressed_{};
};

}  // namespace mecha
