/*
 * Composes a turn scaled by frame time onto the current rotation.
 */
#include "shop/Turntable.h"

namespace mecha {

void Turntable::update() {
    constexpr float kRadiansPerDegree = 3.14159265f / 180;
    SceneObject& o = object();
    const Quat turn = Quat::axisAngle({0, 1, 0}, degreesPerSecond * kRadiansPerDegree * engine().deltaTime());
    // Normalizing keeps rounding error from building up over frames.
    o.setLocalRotation((o.localRotation() * turn).normalized());
}

}  // namespace mecha
