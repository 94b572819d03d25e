#pragma once
// Where interface elements are on the screen. Works without a window or GL, so
// headless runs lay out and tap exactly as a windowed run would.
// Screen coordinates are pixels with the origin at the bottom-left, y up.
// Main thread only.
#include "platform/scene/Math.h"
#include "platform/scene/SceneObject.h"

namespace mecha::ui {

class Canvas;
class RectTransform;

// The window's size in pixels. Headless runs use 1280 x 720 unless told.
void setScreenSize(int width, int height);
Vec2 screenSize();

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 applyLinear(Vec2 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    Affine2 operator*(const Affine2& o) const;  // this after o
    Affine2 inverse() const;
    bool axisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }
    static Affine2 translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 rotate(float degrees);
};

// An element's rectangle: [min, max] in its own units (origin at its pivot),
// mapped to the screen by toScreen.
struct ElementRect {
    Affine2 toScreen;
    Vec2 min, max;
    Vec2 size() const { return max - min; }
    Vec2 screenCenter() const { return toScreen.apply((min + max) * 0.5f); }
    Vec2 screenCorner(int i) const;  // 0 bottom-left, 1 bottom-right, 2 top-right, 3 top-left
    bool contains(Vec2 screen) const;
    // Axis-aligned screen bounds.
    void screenBounds(Vec2& lo, Vec2& hi) const;
};

// Screen pixels per canvas unit for this window size.
float canvasScale(const Canvas& canvas, Vec2 screen);
// The rectangle of a canvas: the whole screen, in canvas units.
ElementRect canvasRect(const Canvas& canvas, Vec2 screen);
// A child's rectangle inside its parent's; the object's own transform adds scale, an offset and a spin.
ElementRect childRect(const ElementRect& parent, const SceneObject& object, const RectTransform& rt);
// The rectangle of any object under a canvas: an object without a
// RectTransform takes its parent's. False when no canvas is above it.
bool computeRect(const SceneObject& object, ElementRect& out);
// The nearest canvas at or above the object.
Canvas* canvasOf(const SceneObject& object);

}  // namespace mecha::ui
