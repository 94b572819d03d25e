#pragma once
// OpenGL entry points. Desktop builds link libGL, which exports the 3.3 core
// functions directly; the Android build swaps this for <GLES3/gl3.h>. Only
// calls that OpenGL ES 3.0 also has are used anywhere in the renderer.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
