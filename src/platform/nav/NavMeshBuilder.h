#pragma once
// Turns a level's static triangles into Detour navigation mesh data with
// Recast: one tile covering the whole level, which suits city blocks of a few
// hundred metres. Units: metres; y is up.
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
};

// Triangle soup in world space: xyz per vertex, three indices per triangle.
struct NavGeometry {
    std::vector<float> verts;
    std::vector<int> tris;
    void addBox(const float corners[8][3]);  // corners ordered by bits: x (1), y (2), z (4)
    uint64_t hash(const NavBuildSettings& s) const;  // for the build cache
};

struct NavMeshData {
    std::vector<unsigned char> bytes;  // Detour tile data, copied into a dtNavMesh
    int polygons = 0;
    std::string error;                 // set when the build failed
};

NavMeshData buildNavMeshData(const NavGeometry& geometry, const NavBuildSettings& settings);

}  // namespace mecha
