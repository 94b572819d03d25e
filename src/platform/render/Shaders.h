#pragma once
// GLSL sources of the renderer, written once for both GLSL 3.30 core and GLSL
// ES 3.00: the version line is prepended at compile time. Vertex attributes
// use fixed locations (see GlRenderer.cpp). kMeshFragment is compiled once
// per surface pattern, with `#define PATTERN n` ahead of it, and
// `#define SOFT_SHADOWS 1` (four shadow taps) or 0 (one).
namespace mecha::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace mecha::shaders
