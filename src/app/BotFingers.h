#pragma once
// The QA bot's fingers (app/Autoplay.h): a player's hands on the screen and
// the keyboard, as the toolkit's own input events. Taps at an element's
// centre, a thumb pushed on an on-screen stick, a finger held on one control,
// and keys. Each finger is its own pointer, so a tap lands while the thumb
// stays on the stick. A slow hand (setDelay) sends each of them a while after
// the bot decided on it, as a player's reaction lags what they see.
#include <deque>
#include <optional>
#include <string>

#include <utility>

#include "platform/input/Input.h"
#include "platform/scene/Math.h"

namespace mecha {

class Engine;
class SceneObject;

namespace bot {

// Shown and not on its way out.
bool live(SceneObject* o);

class Fingers {
public:
    explicit Fingers(Engine& engine) : e_(engine) {}

    // A finger tap at the element's centre, down and up; false when it is not
    // on screen.
    bool tap(const std::string& path);
    // Taps at most once in a while, `wait` real seconds apart, on a screen
    // that has not changed yet.
    bool tapOnce(const std::string& path, double wait = 0.6);

    void key(Key k, bool down);
    bool held(Key k) const { return keys_[size_t(k)]; }

    // The thumb on the move stick: a world direction (y ignored) through the
    // camera's heading into the stick's two axes; none lifts the thumb.
    void steer(std::optional<Vec3> worldDir);
    // The thumb on an on-screen stick (the move stick or the steering wheel),
    // pushed to `axes` (each -1 .. 1); none lifts it.
    void thumb(const std::string& path, std::optional<Vec2> axes);
    // A finger held on one on-screen control (a pedal, the fly-down arrow);
    // empty or another control lifts it first.
    void hold(const std::string& path);

    // Every finger and key up.
    void releaseAll();
    // A new scene: the fingers on the last one's controls are gone with it,
    // and so is what a slow hand had not sent yet.
    void forgetScreen();

    // Each event reaches the game `seconds` (real time) after it was decided; 0: at once.
    void setDelay(double seconds) { delay_ = seconds; }
    // Sends what is due; once a frame, before the frame runs.
    void flush();

private:
    void send(const InputEvent& event);

    Engine& e_;
    double delay_ = 0;
    std::deque<std::pair<double, InputEvent>> late_;
    double nextTap_ = 0;
    bool keys_[size_t(Key::Count)] = {};
    bool thumbDown_ = false;
    std::string thumbOn_;
    Vec2 thumbAt_;
    std::string holding_;
    Vec2 holdAt_;
};

}  // namespace bot
}  // namespace mecha
