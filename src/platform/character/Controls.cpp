#include "platform/character/Controls.h"

#include <cmath>

#include "platform/input/Input.h"

namespace mecha {
namespace {

// The player's input as Input.h names it: the movement axes (keys or the
// on-screen stick), and buttons that keys and on-screen buttons both hold.
class PlayerControls final : public ControlSource {
public:
    Vec2 move() const override {
        Vec2 m{input().axis("Horizontal"), input().axis("Vertical")};
        float l = std::sqrt(m.x * m.x + m.y * m.y);
        return l > 1 ? m * (1 / l) : m;
    }
    bool held(Control c) const override {
        const Input& in = input();
        switch (c) {
            case Control::Jump: return in.button("Jump");
            case Control::Sprint: return in.button("Boost");
            case Control::Special: return in.button("Transform");
            case Control::Attack: return in.button("Attack") || in.key(Key::F);
            case Control::Crouch: return in.button("Crouch") || in.key(Key::C);
            case Control::Accelerate: return in.button("Accelerate");
            case Control::Brake: return in.button("Brake");
            case Control::SteerLeft: return in.button("SteerLeft");
            case Control::SteerRight: return in.button("SteerRight");
            case Control::Count: break;
        }
        return false;
    }
    bool wentDown(Control c) const override {
        const Input& in = input();
        switch (c) {
            case Control::Jump: return in.buttonDown("Jump");
            case Control::Sprint: return in.buttonDown("Boost");
            case Control::Special: return in.buttonDown("Transform");
            case Control::Attack: return in.buttonDown("Attack") || in.keyDown(Key::F);
            case Control::Crouch: return in.buttonDown("Crouch") || in.keyDown(Key::C);
            case Control::Accelerate: return in.buttonDown("Accelerate");
            case Control::Brake: return in.buttonDown("Brake");
            case Control::SteerLeft: return in.buttonDown("SteerLeft");
            case Control::SteerRight: return in.buttonDown("SteerRight");
            case Control::Count: break;
        }
        return false;
    }
};

ControlSource* g_source = nullptr;
}  // namespace

bool InputBinding::held() const {
    const Input& in = input();
    Key k;
    PadButton p;
    return (!keyboard.empty() && keyFromName(keyboard, k) && in.key(k)) ||
           (!gamepad.empty() && padButtonFromName(gamepad, p) && in.padButton(p)) ||
           (!onScreen.empty() && in.button(onScreen));
}

bool InputBinding::pressed() const {
    const Input& in = input();
    Key k;
    PadButton p;
    return (!keyboard.empty() && keyFromName(keyboard, k) && in.keyDown(k)) ||
           (!gamepad.empty() && padButtonFromName(gamepad, p) && in.padButtonDown(p)) ||
           (!onScreen.empty() && in.buttonDown(onScreen));
}

ScriptedControls& scriptedControls() {
    static ScriptedControls s;
    return s;
}

ControlSource& controls() {
    static PlayerControls player;
    return g_source ? *g_source : player;
}
void setControls(ControlSource* source) { g_source = source; }

}  // namespace mecha
