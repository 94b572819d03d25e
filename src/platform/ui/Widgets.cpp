#include "platform/ui/Widgets.h"

namespace mecha::ui {

void Button::click() {
    // Copies: a binding may load a scene or change the listeners.
    auto bindings = onClick;
    auto listeners = listeners_;
    for (auto& b : bindings) b.invoke();
    for (auto& l : listeners) l();
}

bool tap(SceneObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    Button* b = object->get<Button>();
    if (!b || !b->isActiveAndEnabled() || !b->interactable) return false;
    if (Image* img = object->get<Image>(); img && (!img->enabled() || !img->raycastTarget)) return false;
    b->click();
    return true;
}

}  // namespace mecha::ui
