#pragma once
// Conversions between our math types and Bullet's. Internal to the physics
// and navigation code.
#include <btBulletDynamicsCommon.h>

#include "platform/scene/Math.h"

namespace mecha {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline Quat fromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

}  // namespace mecha
