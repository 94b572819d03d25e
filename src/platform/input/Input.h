#pragma once
// Player input as the game reads it each frame: keys (went down this frame,
// held, released), pointers as touches (the mouse is touch 0; several fingers
// are ready), game pads (any number, plugged in and out while the game runs;
// their presses count together), and named virtual inputs that keys, pads and
// on-screen controls all drive:
//   axes    "Horizontal", "Vertical"  WASD / arrows, the pad's left stick or d-pad, or
//                                     the on-screen joystick, [-1, 1]
//           "LookX", "LookY"          pixels dragged this frame on the 3D view (not on the
//                                     interface), plus the pad's right stick (kPadLookPixels
//                                     a frame at full tilt)
//   buttons "Jump" Space / pad A, "Boost" Left Shift / pad LeftShoulder or LeftStick,
//           "Transform" X / pad Y, "Attack" pad X, "Crouch" pad B, "Accelerate" pad
//           RightTrigger, "Brake" pad LeftTrigger, "Cancel" Escape / pad Back,
//           plus any name an on-screen VirtualButton gives.
// Events are queued with push() (the SDL pump does so; tests inject the same
// way without SDL) and applied at the start of the frame in deliver(), which
// also routes pointers to the interface. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Math.h"

namespace mecha {

enum class Key : uint8_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, LeftShift, RightShift, LeftCtrl, Escape, Return, Tab, Backspace,
    Up, Down, Left, Right, F1, F2, F12,
    Count
};

// A game pad's controls, by the layout SDL's game-controller database maps
// every pad to (A at the bottom of the four face buttons, Y at the top).
enum class PadButton : uint8_t {
    A, B, X, Y, Back, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight, LeftTrigger, RightTrigger,
    Count
};
// Sticks in [-1, 1], y up; triggers in [0, 1] (they also press LeftTrigger /
// RightTrigger past half way).
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Pixels of look a frame that a right stick held over fully gives.
inline constexpr float kPadLookPixels = 12;
// Stick travel ignored around the centre (worn sticks rest off it).
inline constexpr float kPadDeadZone = 0.2f;

struct InputEvent {
    enum class Type { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Wheel, Resize, Quit,
                      PadDown, PadUp, PadAxisMove, PadRemoved };
    Type type = Type::KeyDown;
    Key key = Key::Unknown;
    int pointer = 0;  // 0 is the mouse
    Vec2 pos;         // screen pixels, y up
    float wheel = 0;  // notches, positive up
    int width = 0, height = 0;  // Resize
    int pad = 0;                // Pad*: the pad's id (SDL's instance id)
    PadButton padButton = PadButton::A;
    PadAxis padAxis = PadAxis::LeftX;
    float value = 0;            // PadAxisMove

    static InputEvent keyDown(Key k) { InputEvent e; e.type = Type::KeyDown; e.key = k; return e; }
    static InputEvent keyUp(Key k) { InputEvent e; e.type = Type::KeyUp; e.key = k; return e; }
    static InputEvent pointerDown(int id, Vec2 p) { InputEvent e; e.type = Type::PointerDown; e.pointer = id; e.pos = p; return e; }
    static InputEvent pointerMove(int id, Vec2 p) { InputEvent e; e.type = Type::PointerMove; e.pointer = id; e.pos = p; return e; }
    static InputEvent pointerUp(int id, Vec2 p) { InputEvent e; e.type = Type::PointerUp; e.pointer = id; e.pos = p; return e; }
    static InputEvent wheelAt(Vec2 p, float notches) { InputEvent e; e.type = Type::Wheel; e.pos = p; e.wheel = notches; return e; }
    static InputEvent padDown(int pad, PadButton b) { InputEvent e; e.type = Type::PadDown; e.pad = pad; e.padButton = b; return e; }
    static InputEvent padUp(int pad, PadButton b) { InputEvent e; e.type = Type::PadUp; e.pad = pad; e.padButton = b; return e; }
    static InputEvent padAxisMove(int pad, PadAxis a, float v) { InputEvent e; e.type = Type::PadAxisMove; e.pad = pad; e.padAxis = a; e.value = v; return e; }
    static InputEvent padRemoved(int pad) { InputEvent e; e.type = Type::PadRemoved; e.pad = pad; return e; }
};

struct Touch {
    int id = 0;
    Vec2 pos, start;
    Vec2 delta;        // moved this frame
    bool began = false;  // went down this frame
    bool onInterface = false;  // the press landed on an interface element
};

class Input {
public:
    void push(const InputEvent& e) { queue_.push_back(e); }
    // Starts a frame: clears this-frame flags, applies queued events.
    void deliver();
    // Sees (a recording) or replaces (a replay) the frame's queued events just
    // before deliver() applies them; nullptr: none. reset() keeps it.
    using DeliverHook = std::function<void(std::deque<InputEvent>& queued)>;
    void setDeliverHook(DeliverHook hook) { deliverHook_ = std::move(hook); }
    void reset();  // forgets everything (new run, focus loss)

    bool key(Key k) const { return keys_[size_t(k)].held; }
    bool keyDown(Key k) const { return keys_[size_t(k)].down == frame_; }
    bool keyUp(Key k) const { return keys_[size_t(k)].up == frame_; }

    // Any pad's button; the pads' axis of largest travel (sticks after the dead zone).
    bool padButton(PadButton b) const;
    bool padButtonDown(PadButton b) const;
    bool padButtonUp(PadButton b) const;
    float padAxis(PadAxis a) const;
    int padCount() const { return int(pads_.size()); }

    float axis(const std::string& name) const;
    bool button(const std::string& name) const;
    bool buttonDown(const std::string& name) const;
    bool buttonUp(const std::string& name) const;

    // On-screen controls. Outside deliver() (a test's tap), a press counts as
    // down in the next frame.
    void setVirtualButton(const std::string& name, bool held);
    void setVirtualAxis(const std::string& name, float value);

    const std::vector<Touch>& touches() const { return touches_; }
    // The player's latest input came from a game pad (a button, or a stick
    // pushed past half way), not from a finger or the mouse: menus show their
    // pad focus then. Kept across scenes.
    bool padInUse() const { return padInUse_; }
    bool quitRequested() const { return quit_; }
    // Set by Resize events; the presentation reads it to lay out again.
    bool resized(int& w, int& h) const { w = width_; h = height_; return resizedFrame_ == frame_; }

private:
    struct State {
        bool held = false;
        uint64_t down = 0, up = 0;  // the frame it went down / up in
    };
    struct Pad {
        State buttons[size_t(PadButton::Count)];
        float axes[size_t(PadAxis::Count)] = {};
    };
    void apply(const InputEvent& e);
    void applyPadAxis(Pad& pad, PadAxis a, float v);
    void press(State& s, bool held);
    Vec2 padStick(PadAxis x, PadAxis y) const;
    static bool keyFor(const std::string& button, Key& a, Key& b);
    static bool padFor(const std::string& button, PadButton& a, PadButton& b);

    std::deque<InputEvent> queue_;
    DeliverHook deliverHook_;
    State keys_[size_t(Key::Count)];
    std::map<std::string, State, std::less<>> virtualButtons_;
    std::map<std::string, float, std::less<>> virtualAxes_;
    std::vector<Touch> touches_;
    std::map<int, Pad> pads_;
    Vec2 look_;
    uint64_t frame_ = 1;
    bool delivering_ = false;
    bool quit_ = false;
    int width_ = 0, height_ = 0;
    uint64_t resizedFrame_ = 0;
    bool padInUse_ = false;
};

Input& input();
// "A" … "Z", "0" … "9", "Space", "LeftShift", "RightShift", "LeftCtrl", "Escape",
// "Return", "Tab", "Backspace", "Up", "Down", "Left", "Right", "F1", "F2", "F12".
bool keyFromName(std::string_view name, Key& key);
// "A", "B", "X", "Y", "Back", "Start", "LeftStick", "RightStick", "LeftShoulder",
// "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight", "LeftTrigger",
// "RightTrigger".
bool padButtonFromName(std::string_view name, PadButton& button);

}  // namespace mecha
