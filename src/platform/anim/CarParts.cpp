/*
 * Animates a car model from what the scene shows each frame, with no calls from driving code. Roll
 * and steering come from the change in position and heading since the last update, so one update
 * must record a pose before the next can turn a wheel. The lamps follow whether a watched object
 * is active and are recoloured from base colours kept at start. Parts are looked up by name at
 * start, and those not found are skipped.
 */
#include "platform/anim/CarParts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace mecha {
namespace {
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
}  // namespace

void Wheels::start() {
    wheels_.clear();
    for (int k = 0; k < 4; ++k) {
        SceneObject* w = object().child("Wheel" + std::to_string(k));
        SceneObject* spin = w ? w->child("Spin") : nullptr;
        if (!spin) continue;
        wheels_.push_back({w->ref(), spin->ref(), w->localPosition().z > 0});
    }
    placed_ = false;
}

void Wheels::update() {
    const float dt = engine().deltaTime();
    const Vec3 pos = object().position();
    Vec3 fwd = object().forward();
    fwd.y = 0;
    const float flat = fwd.length();
    fwd = flat > 1e-4f ? fwd * (1 / flat) : Vec3{0, 0, 1};
    // The first update after start, or one in which no time passed, only records the pose: there
    // is no earlier one to measure from, and the divisions by dt below need it above zero.
    if (!placed_ || dt <= 0) {
        lastPos_ = pos;
        lastForward_ = fwd;
        placed_ = true;
        return;
    }
    // Rolled as far as the car went along its own heading; a car sliding
    // sideways does not roll its wheels.
    const Vec3 moved = pos - lastPos_;
    const float along = moved.x * fwd.x + moved.z * fwd.z;
    const float r = std::max(radius, 0.05f);
    roll_ = std::fmod(roll_ + along / r * kRadToDeg, 360.0f);
    // Steered as much as a car of this wheel base must to turn as it did:
    // tan(steer) = wheel base * yaw rate / speed. Standing, the wheels ease
    // straight again.
    const float yaw = std::atan2(lastForward_.x * fwd.z - lastForward_.z * fwd.x, lastForward_.x * fwd.x + lastForward_.z * fwd.z);
    const float speed = along / dt;
    float want = 0;
    // A right turn gives a negative yaw here, hence the minus sign. At 10 m/s, turning right at 1
    // rad/s on a 2.6 m wheel base, the angle is atan(0.26), about 15 degrees. Near standstill the
    // division would blow up tiny yaws, so the target stays 0.
    if (std::fabs(speed) > 0.5f)
        want = -std::atan(std::max(wheelBase, 0.1f) * (yaw / dt) / speed) * kRadToDeg;
    const float limit = std::clamp(maxSteer, 0.0f, 80.0f);
    want = std::clamp(want, -limit, limit);
    steer_ += (want - steer_) * std::min(1.0f, std::max(steerRate, 0.0f) * dt);
    lastPos_ = pos;
    lastForward_ = fwd;
    for (const Wheel& w : wheels_) {
        if (SceneObject* spin = w.spin.get()) spin->setLocalRotation(Quat::axisAngle({1, 0, 0}, roll_ * kDegToRad));
        if (w.steers)
            if (SceneObject* o = w.wheel.get()) o->setLocalRotation(Quat::axisAngle({0, 1, 0}, steer_ * kDegToRad));
    }
}

namespace {
SceneObject* findNamed(SceneObject& root, std::string_view name) {
    for (SceneObject* c : root.children()) {
        if (c->name() == name) return c;
        if (SceneObject* found = findNamed(*c, name)) return found;
    }
    return nullptr;
}
}  // namespace

void LightBar::start() {
    if (SceneObject* o = findNamed(object(), "LightR")) red_ = o->refTo<MeshRenderer>();
    if (SceneObject* o = findNamed(object(), "LightB")) blue_ = o->refTo<MeshRenderer>();
    // Saved before update() first overwrites the colour; dimming from the current colour instead
    // would darken the lamp further each frame.
    if (MeshRenderer* m = red_.get()) redColor_ = m->color;
    if (MeshRenderer* m = blue_.get()) blueColor_ = m->color;
    t_ = 0;
    lit_ = 0;
}

void LightBar::update() {
    SceneObject* w = watch.get();
    flashing_ = w && w->activeInHierarchy();
    lit_ = 0;
    if (flashing_) {
        const float p = std::max(period, 0.05f);
        t_ = std::fmod(t_ + engine().deltaTime(), p);
        // With a period of 0.5 s, red is lit for the first 0.25 s and blue for the rest.
        lit_ = t_ < p / 2 ? 'R' : 'B';
    } else {
        t_ = 0;
    }
    // Lit: glowing and a little whiter than its colour; dark: a dim glass.
    auto light = [](MeshRenderer* m, Color base, bool on) {
        if (!m) return;
        m->emission = on ? 1.0f : 0.15f;
        const float k = on ? 1.0f : 0.45f;
        m->color = Color{std::min(1.0f, base.r * k + (on ? 0.15f : 0)), std::min(1.0f, base.g * k + (on ? 0.15f : 0)),
                         std::min(1.0f, base.b * k + (on ? 0.15f : 0)), base.a};
    };
    light(red_.get(), redColor_, lit_ == 'R');
    light(blue_.get(), blueColor_, lit_ == 'B');
}

}  // namespace mecha
