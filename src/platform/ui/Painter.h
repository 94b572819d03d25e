#pragma once
// The painter: pictures drawn in code, pixel by pixel, from signed distances.
// The interface's built-in sprites and the game's own art are drawn with it.
//
// Contract: coordinates are the pixel's centre in [-1, 1], y up; a shape is a
// signed distance (negative inside) in those units, and cover() turns one in
// pixels into a one-pixel soft edge. Pictures are square, straight alpha.
// Pure functions: any thread.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/image/Bitmap.h"

namespace mecha::ui::painter {

using Sdf = std::function<float(float x, float y)>;  // x, y in [-1, 1], y up

struct Rgba {
    float r, g, b, a;  // straight alpha, 0..1
};

// Paints a square picture pixel by pixel: `shade` gets the pixel's centre in
// [-1, 1] (y up) and the width of one pixel there, and gives its colour.
template <class Shade>
Bitmap paint(int size, Shade shade) {
    Bitmap bm(size, size);
    const float px = 2.0f / float(size);
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgba c = shade((float(x) + 0.5f) * px - 1, 1 - (float(y) + 0.5f) * px, px);
            uint8_t* p = bm.at(x, y);
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = byte(c.a);
        }
    return bm;
}

// How much of a pixel a shape covers, from its signed distance in pixels
// (negative inside): a one-pixel soft edge.
inline float cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// One shape in one colour (white by default, so an Image's colour tints it).
Bitmap drawSdf(int size, const Sdf& sdf, uint8_t r = 255, uint8_t g = 255, uint8_t b = 255);

// Signed distances.
float circle(float x, float y, float r);
float box(float x, float y, float hx, float hy);  // half sizes
float roundBox(float x, float y, float h, float r);
float segment(float x, float y, float ax, float ay, float bx, float by, float r);
// A closed polygon, vertices in order.
float polygon(float x, float y, const float* vx, const float* vy, int n);
float triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy);
// A five-pointed star, point up; inner: the notches' radius as a part of r.
float star(float x, float y, float r, float inner);

}  // namespace mecha::ui::painter
