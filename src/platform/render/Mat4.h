#pragma once
// 4x4 matrices for the renderer: column-major (as GL reads them), right-handed
// world, the camera looking down its -z in view space.
#include <cmath>

#include "platform/scene/Math.h"

namespace mecha {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }
    Vec3 transformPoint(Vec3 p) const {
        float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        return w != 0 && w != 1 ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
    }

    // Translation * rotation * scale, the world matrix of a scene object.
    static Mat4 trs(Vec3 t, Quat q, Vec3 s) {
        Mat4 r;
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        r.m[0] = (1 - 2 * (yy + zz)) * s.x; r.m[1] = 2 * (xy + wz) * s.x;       r.m[2] = 2 * (xz - wy) * s.x;       r.m[3] = 0;
        r.m[4] = 2 * (xy - wz) * s.y;       r.m[5] = (1 - 2 * (xx + zz)) * s.y; r.m[6] = 2 * (yz + wx) * s.y;       r.m[7] = 0;
        r.m[8] = 2 * (xz + wy) * s.z;       r.m[9] = 2 * (yz - wx) * s.z;       r.m[10] = (1 - 2 * (xx + yy)) * s.z; r.m[11] = 0;
        r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
        return r;
    }
    static Mat4 perspective(float fovYRadians, float aspect, float zNear, float zFar) {
        Mat4 r;
        float f = 1.0f / std::tan(fovYRadians / 2);
        r.m[0] = f / aspect; r.m[5] = f;
        r.m[10] = (zFar + zNear) / (zNear - zFar); r.m[11] = -1;
        r.m[14] = 2 * zFar * zNear / (zNear - zFar); r.m[15] = 0;
        return r;
    }
    static Mat4 ortho(float l, float r, float b, float t, float n, float f) {
        Mat4 o;
        o.m[0] = 2 / (r - l); o.m[5] = 2 / (t - b); o.m[10] = -2 / (f - n);
        o.m[12] = -(r + l) / (r - l); o.m[13] = -(t + b) / (t - b); o.m[14] = -(f + n) / (f - n);
        return o;
    }
    static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up) {
        Vec3 f = (target - eye).normalized();
        Vec3 s = cross(f, up).normalized();
        if (s.length() < 1e-4f) s = cross(f, Vec3{1, 0, 0}).normalized();
        Vec3 u = cross(s, f);
        Mat4 r;
        r.m[0] = s.x; r.m[4] = s.y; r.m[8] = s.z;
        r.m[1] = u.x; r.m[5] = u.y; r.m[9] = u.z;
        r.m[2] = -f.x; r.m[6] = -f.y; r.m[10] = -f.z;
        r.m[12] = -dot(s, eye); r.m[13] = -dot(u, eye); r.m[14] = dot(f, eye);
        return r;
    }
    // The view matrix of an eye with these world axes: right to screen +x, up to
    // screen +y, forward into the screen. The scene's axes are x right, y up, z
    // forward (the game's data is written so), which is a mirror of GL's
    // right-handed view space; meshes therefore show their front faces clockwise.
    static Mat4 view(Vec3 eye, Vec3 right, Vec3 up, Vec3 forward) {
        Mat4 r;
        r.m[0] = right.x; r.m[4] = right.y; r.m[8] = right.z;
        r.m[1] = up.x; r.m[5] = up.y; r.m[9] = up.z;
        r.m[2] = -forward.x; r.m[6] = -forward.y; r.m[10] = -forward.z;
        r.m[12] = -dot(right, eye); r.m[13] = -dot(up, eye); r.m[14] = dot(forward, eye);
        return r;
    }
    Mat4 inverse() const;
};

}  // namespace mecha
