#pragma once
// On-screen controls for phones: interface elements that drive the named
// virtual inputs of Input.h while a finger holds them. Each needs a graphic
// that receives pointers (an Image) on its object.
#include <string>

#include "platform/input/Input.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Widgets.h"

namespace mecha {

// Holds the named button while pressed ("Jump", "Transform", "Fire" ...).
class VirtualButton final : public Component, public ui::PointerHandler {
public:
    std::string inputName = "Jump";

    bool pointerDown(int pointer, Vec2 pos) override;
    void pointerUp(int pointer, Vec2 pos, bool over) override;
    void pointerCancel(int pointer) override;
    void onDisable() override;
    static void describe(Fields<VirtualButton>& f) { f.field("inputName", &VirtualButton::inputName); }

private:
    int holds_ = 0;
};

// A thumb stick: the offset of the finger from the element's centre, over
// `radius` canvas units, becomes the two axes; the knob follows the finger.
class VirtualJoystick final : public Component, public ui::PointerHandler {
public:
    ObjectRef knob;
    float radius = 90;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string rimInput;  // held while the finger is past 1.25 x radius ("Boost"); empty: none

    bool pointerDown(int pointer, Vec2 pos) override;
    void pointerDrag(int pointer, Vec2 pos, Vec2 delta) override;
    void pointerUp(int pointer, Vec2 pos, bool over) override;
    void pointerCancel(int) override { release(); }
    bool wantsDrag() const override { return true; }
    void onDisable() override { release(); }
    Vec2 value() const { return value_; }

    static void describe(Fields<VirtualJoystick>& f) {
        f.field("knob", &VirtualJoystick::knob)
            .field("radius", &VirtualJoystick::radius)
            .field("horizontalAxis", &VirtualJoystick::horizontalAxis)
            .field("verticalAxis", &VirtualJoystick::verticalAxis)
            .field("rimInput", &VirtualJoystick::rimInput);
    }

private:
    void moveTo(Vec2 pos);
    void release();
    Vec2 value_;
    int pointer_ = -1;
    bool rimHeld_ = false;
};

inline constexpr const char* kPadButtonNames[] = {
    "A", "B", "X", "Y", "Back", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "DPadUp", "DPadDown", "DPadLeft", "DPadRight", "LeftTrigger", "RightTrigger"};

// Keys a shortcut may take besides its pad button: "Escape" is also the
// phone's back button.
inline constexpr const char* kShortcutKeyNames[] = {"", "Escape"};

// A game pad button that presses this element as a finger on its centre
// would: down with the pad button, up with it, through the interface's own
// pointer path. So it only acts when a tap there would reach this element (it
// is active, shown, receives pointers and no panel covers it), a disabled
// button ignores it, and hold-type controls (VirtualButton) are held.
// Put it on a Button or an on-screen control; the shop's arrows take the
// d-pad, a panel's main button takes "A". On a screen with a PadNavigator the
// navigator presses the focused button with "A" instead, and an "A" shortcut
// marks the button it focuses first on its panel.
// `key` presses it the same way from the keyboard (the back button: the
// element that means "back" on its panel). `hint` is shown while the pad is
// the player's input and hidden otherwise: the pad button's glyph on the
// element. An element may carry several shortcuts (resume on "A", "B" and
// "Start").
class PadShortcut final : public Component {
public:
    std::string button = "A";
    std::string key;  // empty: none
    ObjectRef hint;   // empty: none

    void awake() override;
    void update() override;
    void onDisable() override;
    PadButton pad() const { return pad_; }
    // Its pad button or its key went down this frame.
    bool wentDown() const;
    static void describe(Fields<PadShortcut>& f) {
        f.oneOf("button", &PadShortcut::button, kPadButtonNames)
            .oneOf("key", &PadShortcut::key, kShortcutKeyNames)
            .field("hint", &PadShortcut::hint);
    }

private:
    int pointerId() const;
    PadButton pad_ = PadButton::A;
    Key key_ = Key::Unknown;
    bool holding_ = false;
    Vec2 at_;
};

}  // namespace mecha
