/*
 * Each late update finds the target again when it is missing or inactive, turns yaw and pitch by
 * the look input, then eases the object toward its orbit point.
 */
#include "platform/character/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>

namespace mecha {

void ThirdPersonCamera::lateUpdate() {
    SceneObject* t = target_.get();
    if (!t || !t->activeInHierarchy()) {
        t = engine().findWithTag(targetTag);
        target_ = t ? t->ref() : ObjectRef{};
        if (!t) return;
    }
    float dt = engine().deltaTime();
    const ControlSource& in = input ? *input : controls();
    yaw += in.look().x * orbitSpeed * dt;
    pitch = std::clamp(pitch - in.look().y * orbitSpeed * dt, -20.0f, 70.0f);
    Quat r = Quat::euler(pitch, yaw, 0);
    Vec3 focus = t->position() + Vec3{0, height, 0};
    Vec3 want = focus - r.rotate({0, 0, distance});
    // Exponential easing, so the pace does not hang on the frame rate: smoothing 10 and dt 0.1
    // close about 63% of the gap.
    float k = smoothing > 0 ? 1 - std::exp(-smoothing * dt) : 1;
    object().setPosition(lerp(object().position(), want, k));
    object().setRotation(Quat::lookRotation(focus - object().position()));
}

}  // namespace mecha
