#pragma once
// OpenGL entry points. Desktop builds link libGL, which exports the 3.3 core
// functions directly (and, through GLVND, reaches an ES context made with EGL
// too); the Android build takes <GLES3/gl3.h>. Only
// calls that OpenGL ES 3.0 also has are used anywhere in the renderer.
#ifdef __ANDROID__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif
