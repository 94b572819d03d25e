#pragma once
// Turns a level's static triangles into Detour navigation mesh data with
// Recast: one tile covering the whole level, which suits city blocks of a few
// hundred metres. Units: metres; y is up.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mecha {

struct NavBuildSettings {
    float cellSize = 0.3f;      // metres, horizontal voxel size: detail against build time
    float cellHeight = 0.2f;    // metres
    float agentHeight = 2.0f;   // metres of clearance a walker needs
    float agentRadius = 0.5f;   // metres kept clear of walls
    float agentClimb = 0.45f;   // metres, highest step (kerbs)
    float maxSlope = 45.0f;     // degrees
    float minRegion = 8.0f;     // metres², smaller islands (roof tops of sheds) are dropped
    // How walkable areas are cut into regions. Watershed gives the best
    // polygons; monotone takes about 60% of the time with long thin polygons;
    // layers leaves a street grid as one region with holes, which costs most
    // to triangulate.
    enum class Partition { Watershed, Layers, Monotone } partition = Partition::Watershed;
};

// What a build may cover. Beyond these the voxel grid's sizes overflow or its
// allocation runs to gigabytes, so such a level gets no navmesh and a log line
// naming the object that reaches out (agents then stand still).
constexpr float kMaxNavCoordinate = 10000;  // metres from the origin, any axis [Limit: finite]
constexpr int kMaxNavCellsPerSide = 4096;   // cells along x or z
constexpr long long kMaxNavCells = 8 << 20; // cells in all (about 870 m square at 0.3 m)

// What agents walk on and around, in world space: solid boxes (the city is
// made of them) and a triangle soup for anything else.
struct NavGeometry {
    std::vector<float> verts;  // xyz per vertex
    std::vector<int> tris;     // three vertex indices per triangle, counter-clockwise from above
    std::vector<std::array<float, 24>> boxes;  // 8 corners each, ordered by bits: x (1), y (2), z (4)
    // Who each box belongs to (the object's path), for messages; may be
    // shorter than boxes, then the rest are nameless.
    std::vector<std::string> owners;
    void addBox(const float corners[8][3]);
    void addBoxTriangles(const float corners[8][3]);
    uint64_t hash(const NavBuildSettings& s) const;  // for the build cache
};

struct NavMeshData {
    std::vector<unsigned char> bytes;  // Detour tile data, copied into a dtNavMesh
    int polygons = 0;
    std::string error;                 // set when the build failed
};

NavMeshData buildNavMeshData(const NavGeometry& geometry, const NavBuildSettings& settings);

}  // namespace mecha
