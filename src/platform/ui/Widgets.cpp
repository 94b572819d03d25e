/*
 * Turns presses, drags and wheel steps into button clicks and scrolled content. A button counts
 * the pointers holding it and clicks on a release over it. Scrolling compares viewport and content
 * in screen pixels, reads the current position back from the layout, applies the movement and
 * writes it to the content's anchoredPosition.
 */
#include "platform/ui/Widgets.h"

#include <algorithm>

#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"

namespace mecha::ui {

Image::Fill Image::fill() const {
    if (imageType != "filled") return Fill::None;
    if (fillMethod == "vertical") return Fill::Vertical;
    if (fillMethod == "radial") return Fill::Radial;
    // Also the fallback for an unknown fillMethod.
    return Fill::Horizontal;
}

void Button::click() {
    countClick();
    if (sound) audio::Mixer::current().play(audio::findClip(sound.name), soundVolume, false);
    // Copies: a binding may load a scene or change the listeners.
    auto bindings = onClick;
    auto listeners = listeners_;
    // From here on only the local copies are used, not the button's members.
    for (auto& b : bindings) b.invoke();
    for (auto& l : listeners) l();
}

Color Button::tint() const {
    // Disabled wins over pressed, even while a pointer is still held.
    if (!interactable) return disabledColor;
    return pressed() ? pressedColor : normalColor;
}

bool Button::pointerDown(int, Vec2) {
    // Not interactable: it still takes the press, so what lies under it stays untouched.
    if (interactable) ++pressCount_;
    return true;
}

void Button::pointerUp(int, Vec2, bool over) {
    // A press taken while not interactable was not counted, so the count may already be zero. It
    // drops before click(), so listeners see this pointer released.
    if (pressCount_ > 0) --pressCount_;
    if (over && interactable && isActiveAndEnabled()) click();
}

void Button::pointerCancel(int) {
    if (pressCount_ > 0) --pressCount_;
}

// ---------------------------------------------------------------- scroll view

namespace {
struct ScrollGeometry {
    Vec2 viewLo, viewHi, contentLo, contentHi;
    SceneObject* content = nullptr;
};

// Without a viewport the scroll view's own rectangle serves. Fails when there is no content or a
// rectangle cannot be computed.
bool geometry(ScrollRect& s, ScrollGeometry& g) {
    g.content = s.content.get();
    SceneObject* view = s.viewport ? s.viewport.get() : &s.object();
    if (!g.content || !view) return false;
    ElementRect vr, cr;
    if (!computeRect(*view, vr) || !computeRect(*g.content, cr)) return false;
    vr.screenBounds(g.viewLo, g.viewHi);
    cr.screenBounds(g.contentLo, g.contentHi);
    return true;
}
}  // namespace

void ScrollRect::setNormalizedPosition(Vec2 pos) {
    pos = {std::clamp(pos.x, 0.0f, 1.0f), std::clamp(pos.y, 0.0f, 1.0f)};
    ScrollGeometry g;
    if (!geometry(*this, g)) {
        normalizedPosition = pos;
        return;
    }
    Vec2 view = g.viewHi - g.viewLo, content = g.contentHi - g.contentLo;
    Vec2 want = g.contentLo;
    // 0 aligns the low edges and 1 the high ones: a view of 100 over content of 300 at pos 1
    // shifts the content by -200. Content that fits is pinned to the left, or to the top below.
    if (horizontal) want.x = content.x > view.x ? g.viewLo.x - pos.x * (content.x - view.x) : g.viewLo.x;
    if (vertical) want.y = content.y > view.y ? g.viewLo.y - pos.y * (content.y - view.y) : g.viewHi.y - content.y;
    Vec2 screenDelta = want - g.contentLo;
    auto* rt = g.content->get<RectTransform>();
    ElementRect parent;
    // The anchor is in the parent's units, so the screen movement goes back through the parent's
    // inverse, without its translation.
    if (rt && g.content->parent() && computeRect(*g.content->parent(), parent))
        rt->anchoredPosition = rt->anchoredPosition + parent.toScreen.inverse().applyLinear(screenDelta);
    normalizedPosition = pos;
}

// Reads the position from where the content is now, in case something else moved it. An axis whose
// content fits keeps its old value, which also avoids dividing by zero.
void ScrollRect::refreshNormalized() {
    ScrollGeometry g;
    if (!geometry(*this, g)) return;
    Vec2 view = g.viewHi - g.viewLo, content = g.contentHi - g.contentLo;
    if (horizontal && content.x > view.x) normalizedPosition.x = (g.viewLo.x - g.contentLo.x) / (content.x - view.x);
    if (vertical && content.y > view.y) normalizedPosition.y = (g.viewLo.y - g.contentLo.y) / (content.y - view.y);
}

void ScrollRect::scrollBy(Vec2 screenDelta) {
    ScrollGeometry g;
    if (!geometry(*this, g)) return;
    refreshNormalized();
    Vec2 view = g.viewHi - g.viewLo, content = g.contentHi - g.contentLo;
    Vec2 n = normalizedPosition;
    // Content moves against the normalized value: with 200 pixels to spare, a drag of +50 lowers
    // it by 0.25. setNormalizedPosition() then clamps at the ends.
    if (horizontal && content.x > view.x) n.x -= screenDelta.x / (content.x - view.x);
    if (vertical && content.y > view.y) n.y -= screenDelta.y / (content.y - view.y);
    setNormalizedPosition(n);
}

void ScrollRect::wheel(float notches) {
    // wheelStep is in canvas units; the canvas scale turns it into screen pixels.
    float scale = 1;
    if (Canvas* c = canvasOf(object())) scale = canvasScale(*c, screenSize());
    scrollBy({0, -notches * wheelStep * scale});
}

bool ScrollRect::pointerDown(int, Vec2) { return true; }

void ScrollRect::pointerDrag(int, Vec2, Vec2 delta) { scrollBy(delta); }

}  // namespace mecha::ui
