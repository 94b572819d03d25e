#include "platform/ui/LayoutGroup.h"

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

}  // namespace mecha::ui
