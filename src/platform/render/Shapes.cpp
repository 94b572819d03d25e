#include "platform/render/Shapes.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/scene/Math.h"

namespace mecha {

namespace {
constexpr float kPi = 3.14159265358979f;

// Adds a triangle, counter-clockwise seen from outside; weld() later makes
// its corners shared.
void tri(MeshData& m, Vec3 a, Vec3 b, Vec3 c) {
    for (Vec3 p : {a, b, c}) {
        m.indices.push_back(uint16_t(m.vertices.size()));
        m.vertices.push_back({p.x, p.y, p.z});
    }
}

// One vertex per place: corners within a hundred-thousandth of each other
// are the same (where a ring closes, its last corner comes round through
// sin and cos by another path than its first).
MeshData weld(const MeshData& loose) {
    MeshData m;
    std::map<std::tuple<long, long, long>, uint16_t> at;
    for (uint16_t i : loose.indices) {
        const MeshVertex& v = loose.vertices[i];
        const auto key = std::make_tuple(std::lround(v.px * 1e5f), std::lround(v.py * 1e5f), std::lround(v.pz * 1e5f));
        auto [it, added] = at.try_emplace(key, uint16_t(m.vertices.size()));
        if (added) m.vertices.push_back(v);
        m.indices.push_back(it->second);
    }
    return m;
}
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {  // counter-clockwise
    tri(m, a, b, c);
    tri(m, a, c, d);
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
    quad(m, p[4], p[5], p[6], p[7]);  // +z
    quad(m, p[1], p[0], p[3], p[2]);  // -z
    quad(m, p[5], p[1], p[2], p[6]);  // +x
    quad(m, p[0], p[4], p[7], p[3]);  // -x
    quad(m, p[3], p[7], p[6], p[2]);  // +y
    quad(m, p[0], p[1], p[5], p[4]);  // -y
    return m;
}

MeshData wedge() {
    MeshData m;
    const float h = 0.5f;
    // Bottom face, back face (+z, full height), slope from the front-bottom edge to the back-top edge.
    Vec3 fl{-h, -h, -h}, fr{h, -h, -h}, bl{-h, -h, h}, br{h, -h, h}, tl{-h, h, h}, tr{h, h, h};
    quad(m, fl, fr, br, bl);  // bottom (winding faces down)
    quad(m, bl, br, tr, tl);  // back
    quad(m, fl, tl, tr, fr);  // slope
    tri(m, fr, tr, br);       // right side
    tri(m, fl, bl, tl);       // left side
    return m;
}

// A ring-based solid of revolution around y: profile points (radius, y) from bottom to top.
MeshData lathe(const std::vector<std::pair<float, float>>& profile, int segments) {
    MeshData m;
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        auto [r0, y0] = profile[i];
        auto [r1, y1] = profile[i + 1];
        for (int s = 0; s < segments; ++s) {
            float a0 = 2 * kPi * float(s) / float(segments), a1 = 2 * kPi * float(s + 1) / float(segments);
            Vec3 p00{r0 * std::cos(a0), y0, -r0 * std::sin(a0)}, p01{r0 * std::cos(a1), y0, -r0 * std::sin(a1)};
            Vec3 p10{r1 * std::cos(a0), y1, -r1 * std::sin(a0)}, p11{r1 * std::cos(a1), y1, -r1 * std::sin(a1)};
            if (r0 > 1e-5f) tri(m, p00, p01, r1 > 1e-5f ? p11 : p10);
            if (r1 > 1e-5f) tri(m, p00, p11, p10);
        }
    }
    return m;
}

// A sphere of `radius` split at the equator and pulled apart by 2 * halfCylinder.
MeshData sphereLike(float radius, float halfCylinder, int rings, int segments) {
    std::vector<std::pair<float, float>> prof;
    for (int i = 0; i <= rings / 2; ++i) {
        float a = -kPi / 2 + kPi * float(i) / float(rings);
        prof.push_back({std::cos(a) * radius, std::sin(a) * radius - halfCylinder});
    }
    for (int i = rings / 2; i <= rings; ++i) {
        float a = -kPi / 2 + kPi * float(i) / float(rings);
        if (i == rings / 2 && halfCylinder == 0) continue;
        prof.push_back({std::cos(a) * radius, std::sin(a) * radius + halfCylinder});
    }
    prof.front().first = 0;
    prof.back().first = 0;
    return lathe(prof, segments);
}

MeshData plane() {
    MeshData m;
    quad(m, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5});
    return m;
}

}  // namespace

bool shapeFromName(std::string_view name, Shape& out) {
    for (int i = 0; i < kShapeCount; ++i)
        if (name == kShapeNames[i]) {
            out = Shape(i);
            return true;
        }
    return false;
}

const char* shapeName(Shape s) { return kShapeNames[int(s)]; }

MeshData buildShape(Shape s) {
    switch (s) {
        case Shape::Box: return weld(box());
        case Shape::Wedge: return weld(wedge());
        case Shape::Plane: return weld(plane());
        case Shape::Cylinder: return weld(lathe({{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}}, 14));
        case Shape::Cone: return weld(lathe({{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, 14));
        case Shape::Sphere: return weld(sphereLike(0.5f, 0, 8, 14));
        case Shape::Capsule: return weld(sphereLike(0.5f, 0.5f, 8, 14));
        case Shape::Count: break;
    }
    return weld(box());
}

}  // namespace mecha
