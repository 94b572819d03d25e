#include "crosspromo/AutoScrollVertical.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"

namespace mecha {

void AutoScrollVertical::awake() {
    sr = object().refTo<ui::ScrollRect>();
    if (ui::ScrollRect* s = sr.get())
        if (SceneObject* c = s->content.get()) contentRect = c->refTo<ui::RectTransform>();
}

void AutoScrollVertical::OnUpdateSelected() {
    ui::ScrollRect* view = sr.get();
    ui::RectTransform* content = contentRect.get();
    SceneObject* s = ui::selected();
    if (!view || !content || !s || s->parent() != &content->object()) return;
    SceneObject* viewportObject = view->viewport ? view->viewport.get() : &view->object();
    ui::ElementRect c, v, item;
    if (!viewportObject || !ui::computeRect(content->object(), c) || !ui::computeRect(*viewportObject, v) ||
        !ui::computeRect(*s, item))
        return;
    const float H = c.size().y, V = v.size().y;
    // A list no taller than its view has nowhere to scroll.
    if (H - V <= 0) return;
    // Heights along the list, measured from its middle: the visible band is
    // [low, high], and the item spans [bottom, top].
    const float y = c.toScreen.inverse().apply(item.screenCenter()).y - 0.5f * (c.min.y + c.max.y);
    const float h = item.size().y;
    const Vec2 n = view->normalizedPosition;
    const float top = y + 0.5f * h, bottom = y - 0.5f * h;
    const float low = (H - V) * n.y - 0.5f * H, high = low + V;
    // b: where the band's lower edge should go, one item's height past the item.
    float b;
    if (top > high) b = top - V + h;
    else if (bottom < low) b = bottom - h;
    else return;
    // The position whose band starts at b (inverting `low` above).
    const float target = std::clamp((0.5f * H + b) / (H - V), 0.0f, 1.0f);
    const float t = std::clamp(10 * Engine::kFixedDeltaTime, 0.0f, 1.0f);
    view->setNormalizedPosition({n.x + (0 - n.x) * t, n.y + (target - n.y) * t});
}

}  // namespace mecha
