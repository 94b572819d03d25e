/*
 * Turns the layout tree into rectangles, each with a transform to screen pixels. computeRect()
 * climbs to the nearest canvas, whose rectangle comes from the stored screen size, and then
 * applies childRect() on the way back down. Sizes stay in canvas units throughout; the canvas
 * scale enters once, in the root transform, and reaches descendants through multiplication.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Widgets.h"

namespace mecha::ui {
namespace {
Vec2 g_screen{1280, 720};
}

void setScreenSize(int width, int height) {
    // At least one pixel each way, which keeps the logarithms in canvasScale() finite.
    g_screen = {float(std::max(width, 1)), float(std::max(height, 1))};
}
Vec2 screenSize() { return g_screen; }

Affine2 Affine2::operator*(const Affine2& o) const {
    // o is applied first, so its translation passes through this matrix before tx and ty are
    // added.
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2 Affine2::rotate(float degrees) {
    float r = degrees * kDegToRad, cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

Vec2 ElementRect::screenCorner(int i) const {
    Vec2 p{(i == 1 || i == 2) ? max.x : min.x, i >= 2 ? max.y : min.y};
    return toScreen.apply(p);
}

bool ElementRect::contains(Vec2 screen) const {
    Vec2 p = toScreen.inverse().apply(screen);
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

void ElementRect::screenBounds(Vec2& lo, Vec2& hi) const {
    lo = hi = screenCorner(0);
    for (int i = 1; i < 4; ++i) {
        Vec2 p = screenCorner(i);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
}

float canvasScale(const Canvas& canvas, Vec2 screen) {
    // Blend in log space, so a window twice as wide and half as tall as the
    // reference keeps a 0.5 match at scale 1.
    Vec2 ref = canvas.referenceResolution;
    if (ref.x <= 0 || ref.y <= 0) return 1;
    float m = std::clamp(canvas.matchWidthOrHeight, 0.0f, 1.0f);
    // One unit here is a doubling: 2560 x 720 against 1280 x 720 gives lw 1 and lh 0, so a match
    // of 0.5 yields 2^0.5, about 1.41.
    float lw = std::log2(screen.x / ref.x), lh = std::log2(screen.y / ref.y);
    return std::exp2(lw + (lh - lw) * m);
}

ElementRect canvasRect(const Canvas& canvas, Vec2 screen) {
    float s = canvasScale(canvas, screen);
    return {Affine2::scale({s, s}), {0, 0}, {screen.x / s, screen.y / s}};
}

ElementRect childRect(const ElementRect& parent, const SceneObject& object, const RectTransform& rt) {
    // An animation controller moves interface elements through the object's own
    // transform (position in canvas units, rotation about z, scale), on top of the
    // rectangle's layout; position and rotation stay zero unless something animates them.
    Vec2 localScale{object.localScale().x, object.localScale().y};
    Vec2 offset{object.localPosition().x, object.localPosition().y};
    float spin = object.localRotation() == Quat{} ? 0.0f : object.localRotation().eulerDegrees().z;
    Vec2 psize = parent.size();
    Vec2 aMin{parent.min.x + rt.anchorMin.x * psize.x, parent.min.y + rt.anchorMin.y * psize.y};
    Vec2 aMax{parent.min.x + rt.anchorMax.x * psize.x, parent.min.y + rt.anchorMax.y * psize.y};
    // With anchors 0 and 1 in a parent 200 wide, a sizeDelta of -20 gives 180; with equal anchors
    // sizeDelta is the size itself.
    Vec2 size = (aMax - aMin) + rt.sizeDelta;
    Vec2 ref{aMin.x + (aMax.x - aMin.x) * rt.pivot.x, aMin.y + (aMax.y - aMin.y) * rt.pivot.y};
    Vec2 pivotPos = ref + rt.anchoredPosition + offset;
    ElementRect r;
    // Read right to left: scale and spin act about the pivot, which is then moved into place in
    // the parent's units.
    r.toScreen = parent.toScreen * Affine2::translate(pivotPos) * Affine2::rotate(rt.rotation + spin) *
                 Affine2::scale(localScale);
    // The origin sits at the pivot: width 100 and pivot 0.25 run from -25 to 75.
    r.min = {-rt.pivot.x * size.x, -rt.pivot.y * size.y};
    r.max = {(1 - rt.pivot.x) * size.x, (1 - rt.pivot.y) * size.y};
    return r;
}

Canvas* canvasOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (auto* c = o->get<Canvas>()) return c;
    return nullptr;
}

bool computeRect(const SceneObject& object, ElementRect& out) {
    // Tested before the parent, so a canvas nested in another still takes the whole screen.
    if (auto* c = object.get<Canvas>()) {
        out = canvasRect(*c, g_screen);
        return true;
    }
    if (!object.parent()) return false;
    ElementRect parent;
    if (!computeRect(*object.parent(), parent)) return false;
    auto* rt = object.get<RectTransform>();
    out = rt ? childRect(parent, object, *rt) : parent;
    return true;
}

}  // namespace mecha::ui
