/*
 * Turns queued events into per-frame input state and answers the game's questions about it.
 * deliver() opens a frame by advancing a counter, then applies the queue in order, forwarding
 * pointer events to the interface on the way. Button changes go through press(), which stamps them
 * with a frame number, and the "down" and "up" queries just compare that stamp with the current
 * frame. The named axes and buttons are worked out on demand by merging keys, all pads and the
 * virtual controls.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"

namespace mecha {

Input& input() {
    static Input in;
    return in;
}

// Leaves frame_ running: cleared stamps are 0 and frame_ starts at 1 and only grows, so no
// forgotten button can match the current frame. The screen size and the deliver hook also stay.
// Events still queued are dropped.
void Input::reset() {
    queue_.clear();
    for (auto& k : keys_) k = {};
    virtualButtons_.clear();
    virtualAxes_.clear();
    touches_.clear();
    pads_.clear();
    look_ = {};
    quit_ = false;
    padInUse_ = false;
}

void Input::deliver() {
    // This one step expires last frame's down and up edges, since their stamps no longer match,
    // and brings in those that press() stamped ahead.
    ++frame_;
    look_ = {};
    // Touches that ended last frame are gone; the rest start the frame still.
    for (auto& t : touches_) {
        t.delta = {};
        t.began = false;
    }
    if (deliverHook_) deliverHook_(queue_);
    delivering_ = true;
    while (!queue_.empty()) {
        // Copied out before the pop, which destroys the queued element. An event pushed while this
        // one is applied joins the end and is still handled this frame.
        InputEvent e = queue_.front();
        queue_.pop_front();
        apply(e);
    }
    delivering_ = false;
}

// Records only real changes, so a repeated key-down gives no second edge. Outside deliver() the
// stamp is one ahead: a press made during frame 7 is stamped 8 and reads as down once deliver()
// moves to 8. A press and release within one frame leave held false but both stamps current, so a
// quick tap is still seen.
void Input::press(State& s, bool held) {
    if (s.held == held) return;
    s.held = held;
    uint64_t when = delivering_ ? frame_ : frame_ + 1;
    (held ? s.down : s.up) = when;
}

void Input::apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown: press(keys_[size_t(e.key)], true); break;
        case T::KeyUp: press(keys_[size_t(e.key)], false); break;
        case T::PointerDown: {
            padInUse_ = false;
            // A second press with the same id replaces the old touch, keeping ids unique in the
            // list.
            std::erase_if(touches_, [&](const Touch& t) { return t.id == e.pointer; });
            ui::pointerDown(e.pointer, e.pos);
            Touch t;
            t.id = e.pointer;
            t.pos = t.start = e.pos;
            t.began = true;
            // Asked after the interface has received the press, and stored for the touch's whole
            // life: a drag that began on the interface does not turn the view even after it slides
            // off.
            t.onInterface = ui::pointerOverInterface(e.pointer);
            touches_.push_back(t);
            break;
        }
        case T::PointerMove: {
            ui::pointerMove(e.pointer, e.pos);
            for (auto& t : touches_)
                if (t.id == e.pointer) {
                    Vec2 d = e.pos - t.pos;
                    // Several moves in one frame add up: from x 10 to 14 to 20 gives a delta of 6
                    // + 4 = 10.
                    t.delta = t.delta + d;
                    t.pos = e.pos;
                    if (!t.onInterface) look_ = look_ + d;
                }
            break;
        }
        case T::PointerUp:
            ui::pointerUp(e.pointer, e.pos);
            // The touch leaves at once, so one that goes down and up within a single deliver()
            // never shows in touches().
            std::erase_if(touches_, [&](const Touch& t) { return t.id == e.pointer; });
            break;
        case T::Wheel: ui::pointerWheel(e.pos, e.wheel); break;
        case T::Resize:
            width_ = e.width;
            height_ = e.height;
            resizedFrame_ = frame_;
            ui::setScreenSize(e.width, e.height);
            break;
        case T::Quit: quit_ = true; break;
        case T::PadDown:
            // Indexing creates the pad on its first event; no separate "plugged in" event is
            // needed.
            press(pads_[e.pad].buttons[size_t(e.padButton)], true);
            padInUse_ = true;
            break;
        case T::PadUp: press(pads_[e.pad].buttons[size_t(e.padButton)], false); break;
        case T::PadAxisMove: applyPadAxis(pads_[e.pad], e.padAxis, e.value); break;
        // An unplugged pad lets go of everything it held.
        case T::PadRemoved: pads_.erase(e.pad); break;
    }
}

void Input::applyPadAxis(Pad& pad, PadAxis a, float v) {
    pad.axes[size_t(a)] = std::clamp(v, -1.0f, 1.0f);
    if (std::fabs(v) > 0.5f) padInUse_ = true;  // a resting or worn stick does not count
    // Triggers are also buttons, with a gap between press and release so a
    // finger resting half way does not chatter.
    if (a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger) {
        State& s = pad.buttons[size_t(a == PadAxis::LeftTrigger ? PadButton::LeftTrigger : PadButton::RightTrigger)];
        // For example, 0.6 presses, easing back to 0.4 keeps it held, and 0.29 releases it.
        if (!s.held && v > 0.5f) press(s, true);
        else if (s.held && v < 0.3f) press(s, false);
    }
}

bool Input::padButton(PadButton b) const {
    for (auto& [id, p] : pads_)
        if (p.buttons[size_t(b)].held) return true;
    return false;
}

// Edges are kept per pad, so a press on a second pad counts even while the first holds the same
// button.
bool Input::padButtonDown(PadButton b) const {
    for (auto& [id, p] : pads_)
        if (p.buttons[size_t(b)].down == frame_) return true;
    return false;
}

// A removed pad takes its stamps with it, so unplugging reports no release here.
bool Input::padButtonUp(PadButton b) const {
    for (auto& [id, p] : pads_)
        if (p.buttons[size_t(b)].up == frame_) return true;
    return false;
}

float Input::padAxis(PadAxis a) const {
    // Sticks are read as a pair because the dead zone depends on both axes; triggers below get no
    // dead zone, just the largest pull of any pad.
    if (a == PadAxis::LeftX || a == PadAxis::LeftY) {
        Vec2 s = padStick(PadAxis::LeftX, PadAxis::LeftY);
        return a == PadAxis::LeftX ? s.x : s.y;
    }
    if (a == PadAxis::RightX || a == PadAxis::RightY) {
        Vec2 s = padStick(PadAxis::RightX, PadAxis::RightY);
        return a == PadAxis::RightX ? s.x : s.y;
    }
    float v = 0;
    for (auto& [id, p] : pads_) v = std::max(v, p.axes[size_t(a)]);
    return v;
}

// The stick of largest travel over all pads, with a round dead zone and the
// rest of the travel stretched back to [0, 1] so small tilts still creep.
Vec2 Input::padStick(PadAxis ax, PadAxis ay) const {
    Vec2 best;
    float bestLen = 0;
    for (auto& [id, p] : pads_) {
        Vec2 v{p.axes[size_t(ax)], p.axes[size_t(ay)]};
        float l = std::sqrt(v.x * v.x + v.y * v.y);
        if (l > bestLen) {
            bestLen = l;
            best = v;
        }
    }
    if (bestLen <= kPadDeadZone) return {};
    // With a dead zone of 0.2, a travel of 0.6 becomes 0.4 / 0.8 = 0.5. A corner at (1, 1) is
    // longer than 1 and is held to length 1, about (0.71, 0.71). The early return above also keeps
    // the division by bestLen away from zero.
    float scaled = std::min(1.0f, (bestLen - kPadDeadZone) / (1 - kPadDeadZone));
    return best * (scaled / bestLen);
}

bool Input::padFor(const std::string& button, PadButton& a, PadButton& b) {
    // Count means "no second control". It is one past the end of a pad's buttons, so callers must
    // test for it before looking it up.
    b = PadButton::Count;
    if (button == "Jump") a = PadButton::A;
    else if (button == "Boost") { a = PadButton::LeftShoulder; b = PadButton::LeftStick; }
    else if (button == "Transform") a = PadButton::Y;
    else if (button == "Attack") a = PadButton::X;
    else if (button == "Crouch") a = PadButton::B;
    else if (button == "Accelerate") a = PadButton::RightTrigger;
    else if (button == "Brake") a = PadButton::LeftTrigger;
    else if (button == "Cancel") a = PadButton::Back;
    else return false;
    return true;
}

bool Input::keyFor(const std::string& button, Key& a, Key& b) {
    // Unlike PadButton::Count, Unknown is a valid index into keys_, so callers query it without a
    // test.
    b = Key::Unknown;
    if (button == "Jump") a = Key::Space;
    else if (button == "Boost") { a = Key::LeftShift; b = Key::RightShift; }
    else if (button == "Transform") a = Key::X;
    else if (button == "Cancel") a = Key::Escape;
    else return false;
    return true;
}

float Input::axis(const std::string& name) const {
    float v = 0;
    auto held = [&](Key k) { return keys_[size_t(k)].held ? 1.0f : 0.0f; };
    auto pad = [&](PadButton b) { return padButton(b) ? 1.0f : 0.0f; };
    if (name == "Horizontal")
        v = std::max(held(Key::D), held(Key::Right)) - std::max(held(Key::A), held(Key::Left)) +
            padAxis(PadAxis::LeftX) + pad(PadButton::DPadRight) - pad(PadButton::DPadLeft);
    else if (name == "Vertical")
        v = std::max(held(Key::W), held(Key::Up)) - std::max(held(Key::S), held(Key::Down)) +
            padAxis(PadAxis::LeftY) + pad(PadButton::DPadUp) - pad(PadButton::DPadDown);
    else if (name == "LookX") return look_.x + padAxis(PadAxis::RightX) * kPadLookPixels;
    else if (name == "LookY") return look_.y + padAxis(PadAxis::RightY) * kPadLookPixels;
    // Reached by the movement axes and any custom name, not by the look axes, which returned above
    // in unclamped pixels. Sources add before the clamp: D held with the stick at -0.5 gives 0.5,
    // and with it at 0.5 gives 1. An unknown name gives 0.
    if (auto it = virtualAxes_.find(name); it != virtualAxes_.end()) v += it->second;
    return std::clamp(v, -1.0f, 1.0f);
}

bool Input::button(const std::string& name) const {
    Key a, b;
    if (keyFor(name, a, b) && (key(a) || key(b))) return true;
    PadButton pa, pb;
    if (padFor(name, pa, pb) && (padButton(pa) || (pb != PadButton::Count && padButton(pb)))) return true;
    auto it = virtualButtons_.find(name);
    return it != virtualButtons_.end() && it->second.held;
}

bool Input::buttonDown(const std::string& name) const {
    Key a, b;
    if (keyFor(name, a, b) && (keyDown(a) || keyDown(b))) return true;
    PadButton pa, pb;
    if (padFor(name, pa, pb) && (padButtonDown(pa) || (pb != PadButton::Count && padButtonDown(pb)))) return true;
    auto it = virtualButtons_.find(name);
    return it != virtualButtons_.end() && it->second.down == frame_;
}

// True when any one source lets go, so releasing Space while pad A stays down reports an up
// although button() is still true.
bool Input::buttonUp(const std::string& name) const {
    Key a, b;
    if (keyFor(name, a, b) && (keyUp(a) || keyUp(b))) return true;
    PadButton pa, pb;
    if (padFor(name, pa, pb) && (padButtonUp(pa) || (pb != PadButton::Count && padButtonUp(pb)))) return true;
    auto it = virtualButtons_.find(name);
    return it != virtualButtons_.end() && it->second.up == frame_;
}

void Input::setVirtualButton(const std::string& name, bool held) { press(virtualButtons_[name], held); }
// The value holds across frames until set again or reset; axis() does the clamping.
void Input::setVirtualAxis(const std::string& name, float value) { virtualAxes_[name] = value; }

bool keyFromName(std::string_view name, Key& key) {
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        // Relies on the letters, and below the digits, standing in unbroken order in Key: "C" is A
        // + 2. Names are case-sensitive, and `key` is left untouched when none matches.
        key = Key(uint8_t(Key::A) + (name[0] - 'A'));
        return true;
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        key = Key(uint8_t(Key::Num0) + (name[0] - '0'));
        return true;
    }
    static const std::pair<const char*, Key> named[] = {
        {"Space", Key::Space}, {"LeftShift", Key::LeftShift}, {"RightShift", Key::RightShift},
        {"LeftCtrl", Key::LeftCtrl}, {"Escape", Key::Escape}, {"Return", Key::Return}, {"Tab", Key::Tab},
        {"Backspace", Key::Backspace}, {"Up", Key::Up}, {"Down", Key::Down}, {"Left", Key::Left},
        {"Right", Key::Right}, {"F1", Key::F1}, {"F2", Key::F2}, {"F12", Key::F12}};
    for (auto& [n, k] : named)
        if (name == n) {
            key = k;
            return true;
        }
    return false;
}

}  // namespace mecha

namespace mecha {

bool padButtonFromName(std::string_view name, PadButton& button) {
    static const std::pair<const char*, PadButton> named[] = {
        {"A", PadButton::A}, {"B", PadButton::B}, {"X", PadButton::X}, {"Y", PadButton::Y},
        {"Back", PadButton::Back}, {"Start", PadButton::Start}, {"LeftStick", PadButton::LeftStick},
        {"RightStick", PadButton::RightStick}, {"LeftShoulder", PadButton::LeftShoulder},
        {"RightShoulder", PadButton::RightShoulder}, {"DPadUp", PadButton::DPadUp},
        {"DPadDown", PadButton::DPadDown}, {"DPadLeft", PadButton::DPadLeft}, {"DPadRight", PadButton::DPadRight},
        {"LeftTrigger", PadButton::LeftTrigger}, {"RightTrigger", PadButton::RightTrigger}};
    // An exact, case-sensitive match; `button` is written only on success.
    for (auto& [n, b] : named)
        if (name == n) {
            button = b;
            return true;
        }
    return false;
}

}  // namespace mecha
