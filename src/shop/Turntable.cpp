#include "shop/Turntable.h"

namespace mecha {

void Turntable::update() {
    constexpr float kRadiansPerDegree = 3.14159265f / 180;
    SceneObject& o = object();
    o.localRotation = (o.localRotation * Quat::axisAngle({0, 1, 0}, degreesPerSecond * kRadiansPerDegree * engine().deltaTime()))
                          .normalized();
}

}  // namespace mecha
