#include "platform/input/Input.h"

#include <algorithm>

#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"

namespace mecha {

Input& input() {
    static Input in;
    return in;
}

void Input::reset() {
    queue_.clear();
    for (auto& k : keys_) k = {};
    virtualButtons_.clear();
    virtualAxes_.clear();
    touches_.clear();
    look_ = {};
    quit_ = false;
}

void Input::deliver() {
    ++frame_;
    look_ = {};
    // Touches that ended last frame are gone; the rest start the frame still.
    for (auto& t : touches_) {
        t.delta = {};
        t.began = false;
    }
    delivering_ = true;
    while (!queue_.empty()) {
        InputEvent e = queue_.front();
        queue_.pop_front();
        apply(e);
    }
    delivering_ = false;
}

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
            std::erase_if(touches_, [&](const Touch& t) { return t.id == e.pointer; });
            ui::pointerDown(e.pointer, e.pos);
            Touch t;
            t.id = e.pointer;
            t.pos = t.start = e.pos;
            t.began = true;
            t.onInterface = ui::pointerOverInterface(e.pointer);
            touches_.push_back(t);
            break;
        }
        case T::PointerMove: {
            ui::pointerMove(e.pointer, e.pos);
            for (auto& t : touches_)
                if (t.id == e.pointer) {
                    Vec2 d = e.pos - t.pos;
                    t.delta = t.delta + d;
                    t.pos = e.pos;
                    if (!t.onInterface) look_ = look_ + d;
                }
            break;
        }
        case T::PointerUp:
            ui::pointerUp(e.pointer, e.pos);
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
    }
}

bool Input::keyFor(const std::string& button, Key& a, Key& b) {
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
    if (name == "Horizontal") v = std::max(held(Key::D), held(Key::Right)) - std::max(held(Key::A), held(Key::Left));
    else if (name == "Vertical") v = std::max(held(Key::W), held(Key::Up)) - std::max(held(Key::S), held(Key::Down));
    else if (name == "LookX") return look_.x;
    else if (name == "LookY") return look_.y;
    if (auto it = virtualAxes_.find(name); it != virtualAxes_.end()) v += it->second;
    return std::clamp(v, -1.0f, 1.0f);
}

bool Input::button(const std::string& name) const {
    Key a, b;
    if (keyFor(name, a, b) && (key(a) || key(b))) return true;
    auto it = virtualButtons_.find(name);
    return it != virtualButtons_.end() && it->second.held;
}

bool Input::buttonDown(const std::string& name) const {
    Key a, b;
    if (keyFor(name, a, b) && (keyDown(a) || keyDown(b))) return true;
    auto it = virtualButtons_.find(name);
    return it != virtualButtons_.end() && it->second.down == frame_;
}

bool Input::buttonUp(const std::string& name) const {
    Key a, b;
    if (keyFor(name, a, b) && (keyUp(a) || keyUp(b))) return true;
    auto it = virtualButtons_.find(name);
    return it != virtualButtons_.end() && it->second.up == frame_;
}

void Input::setVirtualButton(const std::string& name, bool held) { press(virtualButtons_[name], held); }
void Input::setVirtualAxis(const std::string& name, float value) { virtualAxes_[name] = value; }

bool keyFromName(std::string_view name, Key& key) {
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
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
