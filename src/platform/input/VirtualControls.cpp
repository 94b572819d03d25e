#include "platform/input/VirtualControls.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/input/PadNavigator.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"

namespace mecha {

bool VirtualButton::pointerDown(int, Vec2) {
    if (holds_++ == 0) input().setVirtualButton(inputName, true);
    return true;
}
void VirtualButton::pointerUp(int, Vec2, bool) { pointerCancel(0); }
void VirtualButton::pointerCancel(int) {
    if (holds_ > 0 && --holds_ == 0) input().setVirtualButton(inputName, false);
}
void VirtualButton::onDisable() {
    if (holds_ > 0) input().setVirtualButton(inputName, false);
    holds_ = 0;
}

bool VirtualJoystick::pointerDown(int pointer, Vec2 pos) {
    if (pointer_ >= 0) return false;  // one thumb per stick; others pass through
    pointer_ = pointer;
    moveTo(pos);
    return true;
}

void VirtualJoystick::pointerDrag(int pointer, Vec2 pos, Vec2) {
    if (pointer == pointer_) moveTo(pos);
}

void VirtualJoystick::pointerUp(int pointer, Vec2, bool) {
    if (pointer == pointer_) release();
}

void VirtualJoystick::moveTo(Vec2 pos) {
    ui::ElementRect r;
    if (!ui::computeRect(object(), r)) return;
    Vec2 local = r.toScreen.inverse().apply(pos) - (r.min + r.max) * 0.5f;
    Vec2 v = local * (1.0f / std::max(radius, 1.0f));
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len > 1) v = v * (1 / len);
    value_ = v;
    // A thumb pushed well past the rim sprints: one button fewer on the screen.
    bool rim = !rimInput.empty() && len > 1.25f;
    if (!rimInput.empty() && rim != rimHeld_) {
        rimHeld_ = rim;
        input().setVirtualButton(rimInput, rim);
    }
    input().setVirtualAxis(horizontalAxis, v.x);
    input().setVirtualAxis(verticalAxis, v.y);
    if (SceneObject* k = knob.get())
        if (auto* rt = k->get<ui::RectTransform>()) rt->anchoredPosition = v * radius;
}

void VirtualJoystick::release() {
    pointer_ = -1;
    value_ = {};
    if (rimHeld_) input().setVirtualButton(rimInput, false);
    rimHeld_ = false;
    input().setVirtualAxis(horizontalAxis, 0);
    input().setVirtualAxis(verticalAxis, 0);
    if (SceneObject* k = knob.get())
        if (auto* rt = k->get<ui::RectTransform>()) rt->anchoredPosition = {};
}

}  // namespace mecha

namespace mecha {

void PadShortcut::awake() {
    padButtonFromName(button, pad_);
    if (key.empty() || !keyFromName(key, key_)) key_ = Key::Unknown;
}

// Pointer ids above any finger's: one per shortcut, so two shortcuts on the
// same pad button (on two panels side by side), or two on one element, press
// independently. Below the pad navigator's own (0x20000) for any object index
// under 0x4000, and clear of it beyond.
int PadShortcut::pointerId() const {
    int nth = 0;
    for (auto& c : object().components()) {
        if (c.get() == this) break;
        nth += isA<PadShortcut>(c.get());
    }
    int index = int(object().ref().index);
    return (index < 0x4000 ? 0x10000 : 0x40000) + index * 4 + std::min(nth, 3);
}

bool PadShortcut::wentDown() const {
    return input().padButtonDown(pad_) || (key_ != Key::Unknown && input().keyDown(key_));
}

void PadShortcut::update() {
    const Input& in = input();
    if (SceneObject* h = hint.get(); h && h->activeSelf() != in.padInUse()) h->setActive(in.padInUse());
    const bool byKey = key_ != Key::Unknown;
    if (holding_) {
        if (!in.padButton(pad_) && !(byKey && in.key(key_))) {
            holding_ = false;
            ui::pointerUp(pointerId(), at_);
        }
        return;
    }
    const bool keyDown = byKey && in.keyDown(key_);
    if (!keyDown) {
        if (!in.padButtonDown(pad_)) return;
        if (PadNavigator* nav = PadNavigator::active(); nav && nav->takes(pad_)) return;
    }
    // Only where a finger on the centre would land on this element.
    ui::ElementRect r;
    if (!PadNavigator::underFinger(object()) || !ui::computeRect(object(), r)) return;
    at_ = r.screenCenter();
    holding_ = true;
    ui::pointerDown(pointerId(), at_);
}

void PadShortcut::onDisable() {
    if (!holding_) return;
    holding_ = false;
    ui::pointerUp(pointerId(), at_);
}

}  // namespace mecha
