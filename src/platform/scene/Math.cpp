/*
 * Conversions between quaternions, Euler angles and look directions, plus interpolation between
 * two rotations. euler() and eulerDegrees() share one rotation order, so a change to either must
 * be matched in the other.
 */
#include "platform/scene/Math.h"

namespace mecha {

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    Quat qx = axisAngle({1, 0, 0}, xDeg * kDegToRad);
    Quat qy = axisAngle({0, 1, 0}, yDeg * kDegToRad);
    Quat qz = axisAngle({0, 0, 1}, zDeg * kDegToRad);
    return (qy * qx * qz).normalized();
}

Vec3 Quat::eulerDegrees() const {
    // Inverse of euler(): q = qy * qx * qz.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would give NaN.
    sinX = sinX > 1 ? 1 : (sinX < -1 ? -1 : sinX);
    float ex = std::asin(sinX);
    // For a pure 90 degree yaw, y and w are both 0.7071, so this is atan2(1, 0), or 90 degrees.
    float ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    return Vec3{ex, ey, ez} / kDegToRad;
}

Quat Quat::lookRotation(Vec3 dir, Vec3 up) {
    Vec3 f = dir.normalized();
    // normalized() gives length 1 or zero, so 0.5 separates the two; a zero direction yields the
    // identity.
    if (f.length() < 0.5f) return {};
    Vec3 r = cross(up, f).normalized();
    // With dir parallel to up the cross product vanishes. Straight up, (0, 1, 0), gets r = (-1, 0,
    // 0) and u = (0, 0, 1).
    if (r.length() < 0.5f) r = cross(Vec3{0, 0, 1}, f).normalized();
    Vec3 u = cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times a component that is well away from zero. Identity has
    // trace 3, so s = 4 and w = 1; a half turn of yaw has trace -1 and takes the m11 branch with y
    // = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b takes the shorter arc.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Nearly equal rotations would divide by a sine close to zero below, so they are blended
    // linearly and renormalized.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}.normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace mecha
