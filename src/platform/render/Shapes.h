#pragma once
// The procedural low-poly meshes every MeshRenderer draws. Each corner is one
// vertex shared by every face that meets there: the faceted look (one normal
// per face) comes from the fragment shader, which takes the face's normal
// from the screen-space slope of its position, so a box is 8 vertices to
// transform, not 36. Sizes
// follow the usual primitives: box, sphere, cylinder 1 across (cylinder and
// capsule 2 tall, capsule 1 across), plane 10 x 10 facing up, wedge a box cut
// diagonally (a ramp rising towards +z), cone 1 across and 1 tall.
#include <cstdint>
#include <string_view>
#include <vector>

namespace mecha {

enum class Shape : uint8_t { Box, Cylinder, Sphere, Capsule, Plane, Wedge, Cone, Count };
constexpr int kShapeCount = int(Shape::Count);
// The scene's names of the shapes, in Shape order.
inline constexpr const char* kShapeNames[kShapeCount] = {"box", "cylinder", "sphere", "capsule", "plane", "wedge", "cone"};

// false for an unknown name.
bool shapeFromName(std::string_view name, Shape& out);
const char* shapeName(Shape s);

struct MeshVertex {
    float px, py, pz;
};

// Triangles wind counter-clockwise seen from outside.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

MeshData buildShape(Shape s);

}  // namespace mecha
