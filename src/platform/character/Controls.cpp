/*
 * Answers whether a control is held, was just pressed or how far the stick is moved, and picks who
 * answers. Callers go through controls(), which returns the source last given to setControls(), or
 * one shared player source when that is null. The player source stores nothing: each query looks
 * up a binding and reads input() afresh.
 */
#include "platform/character/Controls.h"

#include <cmath>
#include <optional>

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
        // Keys held on both axes give (1, 1), length 1.41, scaled to about (0.71, 0.71) so
        // diagonals are no faster; a half-pushed stick keeps its length.
        return l > 1 ? m * (1 / l) : m;
    }
    bool held(Control c) const override {
        Binding b = binding(c);
        const Input& in = input();
        return (b.button && in.button(b.button)) || (b.key && in.key(*b.key));
    }
    bool wentDown(Control c) const override {
        Binding b = binding(c);
        const Input& in = input();
        return (b.button && in.buttonDown(b.button)) || (b.key && in.keyDown(*b.key));
    }

private:
    // Each control's input button, and the extra key that also works it.
    struct Binding {
        Binding(const char* b = nullptr, std::optional<Key> k = std::nullopt) : button(b), key(k) {}
        const char* button;
        std::optional<Key> key;
    };
    static Binding binding(Control c) {
        switch (c) {
            case Control::Jump: return {"Jump"};
            case Control::Sprint: return {"Boost"};
            case Control::Special: return {"Transform"};
            case Control::Attack: return {"Attack", Key::F};
            case Control::Crouch: return {"Crouch", Key::C};
            case Control::Accelerate: return {"Accelerate"};
            case Control::Brake: return {"Brake"};
            case Control::SteerLeft: return {"SteerLeft"};
            case Control::SteerRight: return {"SteerRight"};
            case Control::Count: break;
        }
        // Count lands here: with a null button and no key, both tests in held() and wentDown()
        // fail, giving false.
        return {};
    }
};

// Not owned: a source must outlive its use here, or be cleared with setControls(nullptr) first.
ControlSource* g_source = nullptr;
}  // namespace

bool InputBinding::held() const {
    const Input& in = input();
    Key k;
    PadButton p;
    // k is uninitialised until keyFromName succeeds, so the lookup must stay ahead of the read.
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
    // Made on first call, but controls() returns it only after it is passed to setControls().
    static ScriptedControls s;
    return s;
}

ControlSource& controls() {
    static PlayerControls player;
    return g_source ? *g_source : player;
}
void setControls(ControlSource* source) { g_source = source; }

}  // namespace mecha
