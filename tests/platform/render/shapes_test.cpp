#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Shapes.h"
#include "platform/scene/Math.h"

namespace mecha {
namespace {

// Every face of every shape winds counter-clockwise seen from outside (the
// shader's flat normal and the culling both rely on it), and the shape fills
// the bounds its contract promises.
TEST(Shapes, FacesPointOutwardAndFitTheirBounds) {
    struct Case {
        const char* name;
        Vec3 half;  // half extents
    };
    const Case cases[] = {{"box", {0.5f, 0.5f, 0.5f}}, {"sphere", {0.5f, 0.5f, 0.5f}}, {"cylinder", {0.5f, 1, 0.5f}},
                          {"capsule", {0.5f, 1, 0.5f}},  {"cone", {0.5f, 0.5f, 0.5f}},   {"wedge", {0.5f, 0.5f, 0.5f}},
                          {"plane", {5, 0, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shape s;
        ASSERT_TRUE(shapeFromName(c.name, s));
        MeshData m = buildShape(s);
        ASSERT_GT(m.indices.size(), 0u);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        Vec3 lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
        for (auto& v : m.vertices) {
            lo = {std::min(lo.x, v.px), std::min(lo.y, v.py), std::min(lo.z, v.pz)};
            hi = {std::max(hi.x, v.px), std::max(hi.y, v.py), std::max(hi.z, v.pz)};
        }
        EXPECT_NEAR(hi.x, c.half.x, 0.02);
        EXPECT_NEAR(hi.y, c.half.y, 0.02);
        EXPECT_NEAR(-lo.y, c.half.y, 0.02);
        EXPECT_NEAR(hi.z, c.half.z, 0.03);
        // All shapes are convex around a point just inside their centre.
        Vec3 inside = s == Shape::Plane ? Vec3{0, -1, 0} : s == Shape::Wedge ? Vec3{0, -0.3f, 0.3f} : Vec3{};
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex& a = m.vertices[m.indices[i]];
            const MeshVertex& b = m.vertices[m.indices[i + 1]];
            const MeshVertex& d = m.vertices[m.indices[i + 2]];
            Vec3 centroid{(a.px + b.px + d.px) / 3, (a.py + b.py + d.py) / 3, (a.pz + b.pz + d.pz) / 3};
            const Vec3 pa{a.px, a.py, a.pz}, pb{b.px, b.py, b.pz}, pd{d.px, d.py, d.pz};
            EXPECT_GT(dot(cross(pb - pa, pd - pa), centroid - inside), 0) << "triangle " << i / 3;
        }
    }
    Shape s;
    EXPECT_FALSE(shapeFromName("teapot", s));
}

// Each corner is one vertex, shared by all the faces that meet there: the
// vertex work is per corner, not per corner of every triangle.
TEST(Shapes, EachCornerIsOneSharedVertex) {
    struct Case {
        Shape shape;
        size_t vertices;
    };
    // 14 segments around; the sphere and capsule have 3 and 4 rings between their poles.
    const Case cases[] = {{Shape::Box, 8},           {Shape::Wedge, 6},         {Shape::Plane, 4},
                          {Shape::Cylinder, 2 + 2 * 14}, {Shape::Cone, 2 + 14}, {Shape::Sphere, 2 + 7 * 14},
                          {Shape::Capsule, 2 + 8 * 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(shapeName(c.shape));
        const MeshData m = buildShape(c.shape);
        EXPECT_EQ(m.vertices.size(), c.vertices);
        for (size_t i = 0; i < m.vertices.size(); ++i)
            for (size_t j = i + 1; j < m.vertices.size(); ++j) {
                const MeshVertex &a = m.vertices[i], &b = m.vertices[j];
                EXPECT_GT(std::fabs(a.px - b.px) + std::fabs(a.py - b.py) + std::fabs(a.pz - b.pz), 1e-4f)
                    << "vertices " << i << " and " << j << " are the same corner";
            }
    }
}

}  // namespace
}  // namespace mecha
