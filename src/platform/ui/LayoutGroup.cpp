#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Layout.h"

namespace mecha::ui {

void VerticalLayoutGroup::arrange() {
    float y = padding;
    for (SceneObject* c : object().children()) {
        if (!c->activeSelf()) continue;
        auto* rt = c->get<RectTransform>();
        if (!rt) continue;
        // Anchored to the top edge and stretched across, pivot at its own top.
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        rt->anchoredPosition = {0, -y};
        rt->sizeDelta.x = -2 * padding;
        y += rt->sizeDelta.y + spacing;
    }
    if (y > padding) y -= spacing;
    if (auto* self = object().get<RectTransform>()) {
        // Grows downward from its top edge, as a list does.
        self->pivot.y = 1;
        self->sizeDelta.y = y + padding;
    }
}

void WrapRow::arrange() {
    auto* self = object().get<RectTransform>();
    if (!self) return;
    if (!measured_) {
        measured_ = true;
        lineHeight_ = self->sizeDelta.y;
        for (const ObjectRef& r : left) {
            auto* rt = r.get() ? r.get()->get<RectTransform>() : nullptr;
            leftY_.push_back(rt ? rt->anchoredPosition.y : 0);
        }
    }
    // Where the parts reach across the screen, in pixels: how far the children
    // stand across does not change with the line they are on.
    float leftEnd = -1e9f, rightStart = 1e9f, scale = 1;
    auto isLeft = [&](const SceneObject* o) {
        return std::any_of(left.begin(), left.end(), [&](const ObjectRef& r) { return r.get() == o; });
    };
    for (SceneObject* c : object().children()) {
        if (!c->activeSelf() || !c->get<RectTransform>()) continue;
        ElementRect r;
        if (!computeRect(*c, r)) return;  // not under a canvas: nothing to fit
        Vec2 lo, hi;
        r.screenBounds(lo, hi);
        scale = std::hypot(r.toScreen.a, r.toScreen.b);
        if (isLeft(c)) leftEnd = std::max(leftEnd, hi.x);
        else rightStart = std::min(rightStart, lo.x);
    }
    wrapped_ = leftEnd + gap * scale > rightStart;
    self->sizeDelta.y = wrapped_ ? 2 * lineHeight_ : lineHeight_;
    for (size_t i = 0; i < left.size() && i < leftY_.size(); ++i)
        if (auto* rt = left[i].get() ? left[i].get()->get<RectTransform>() : nullptr)
            rt->anchoredPosition.y = leftY_[i] + (wrapped_ ? lineHeight_ : 0);
}

}  // namespace mecha::ui
