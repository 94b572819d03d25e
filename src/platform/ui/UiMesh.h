#pragma once
// Turns the interface (every active canvas, in drawing order) into one vertex
// list over the interface atlas, split only where a mask's clip rectangle
// changes or a downloaded picture (a texture of its own) is drawn. Pure CPU work: the renderer uploads and draws the result, and
// benchmarks run it headless. Main thread only.
#include <cstdint>
#include <vector>

#include "platform/scene/Math.h"

namespace mecha {
class SceneObject;
}

namespace mecha::ui {

struct UiVertex {
    float x, y;    // screen pixels, y up
    float u, v;    // texture pixels (the shader divides by the texture's size; the atlas may grow mid-build)
    uint32_t rgba; // 8 bits each, r in the lowest byte
};

struct UiDrawCmd {
    uint32_t firstIndex = 0, indexCount = 0;
    bool clip = false;
    int x = 0, y = 0, w = 0, h = 0;  // clip rectangle, screen pixels, y up
    int texture = 0;                 // 0: the interface atlas; N: picture N (Sprite::texture)
};

struct UiFrame {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCmd> commands;
    int elements = 0;  // graphics drawn
    // With recordObjects set, the object of every graphic drawn, in drawing
    // order (tests ask what lies over what; the game leaves it off).
    bool recordObjects = false;
    std::vector<const SceneObject*> drawnObjects;
    void clear() { vertices.clear(); indices.clear(); commands.clear(); drawnObjects.clear(); elements = 0; }
};

void buildUi(UiFrame& out, Vec2 screen);

uint32_t packColor(Color c);

}  // namespace mecha::ui
