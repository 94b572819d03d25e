#pragma once
// On-screen controls for phones: interface elements that drive the named
// virtual inputs of Input.h while a finger holds them. Each needs a graphic
// that receives pointers (an Image) on its object.
#include <string>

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
            .field("verticalAxis", &VirtualJoystick::verticalAxis);
    }

private:
    void moveTo(Vec2 pos);
    void release();
    Vec2 value_;
    int pointer_ = -1;
};

}  // namespace mecha
