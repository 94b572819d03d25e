#pragma once
// What the 3D view will draw this frame, gathered on the CPU: camera and light
// matrices, the scene's sky and fog, and per shape one list of instances (world
// matrix, colour, material) for the view and one for the shadow map. Each list
// is a single instanced draw call, so a city of thousands of meshes costs a
// couple of calls per shape. No GL here: benchmarks and headless runs build it
// too. Main thread only.
#include <cstdint>
#include <vector>

#include "platform/render/Mat4.h"
#include "platform/render/Shapes.h"

namespace mecha {

// Texels along each side of the shadow map. 1024 covers the shadowed region
// (shadowDistance metres) finely enough for a phone screen at a quarter of the
// fill and memory of 2048.
inline constexpr int kShadowMapSize = 1024;

// The surface patterns the mesh shader draws (Pattern in RenderComponents.h).
inline constexpr int kPatternCount = 5;

struct MeshInstance {
    float model[16];
    float color[4];  // rgb, opacity
    float params[4];  // shininess, emission, pattern (0 .. kPatternCount - 1), per-object seed
};

struct SceneFrame {
    bool hasCamera = false;
    Mat4 view, proj, viewProj, lightViewProj;
    Vec3 cameraPos;
    Vec3 toLight{0, 1, 0};  // unit vector towards the sun
    Vec3 lightColor{1, 1, 1};
    bool shadows = false;
    float shadowExtent = 60;
    Color skyTop, skyHorizon, ambient, groundAmbient, fogColor;
    bool fog = false;
    float fogStart = 0, fogEnd = 1;
    float night = 0;  // 0 by day .. 1 at night

    std::vector<MeshInstance> view_[kShapeCount];    // visible to the camera, solid
    std::vector<MeshInstance> faded_[kShapeCount];   // visible and see-through (opacity < 1), drawn last
    std::vector<MeshInstance> shadow_[kShapeCount];  // casting into the shadow map
    int meshes = 0;  // enabled renderers considered
    int culled = 0;

    // Calls the GL backend will make for this frame's 3D part (sky included):
    // one per shape and pattern drawn, in each pass.
    int drawCalls() const;
};

void buildSceneFrame(SceneFrame& out, float aspect);

}  // namespace mecha
