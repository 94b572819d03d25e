/*
 * Hides an element's graphics while a control that shares its spot is shown, and brings them back
 * afterwards. hidden_ is both the list to restore and the state itself: aside() is true while it
 * has entries. switchGraphic() searches the graphic's object and its parents for an element
 * standing aside and, through wish(), changes that list.
 */
#include "platform/ui/GiveWay.h"

#include <algorithm>

namespace mecha::ui {

namespace {
bool shown(const ObjectRef& ref) {
    SceneObject* o = ref.get();
    if (!o || !o->activeInHierarchy()) return false;
    auto* image = o->get<Image>();
    return !image || image->enabled();
}
}  // namespace

void GiveWay::lateUpdate() {
    bool yield = false;
    for (const ObjectRef& r : to) yield = yield || shown(r);
    stepAside(yield);
}

void GiveWay::stepAside(bool on) {
    if (on == aside()) return;
    if (!on) {
        for (auto& g : hidden_)
            if (Graphic* graphic = g.get()) graphic->setEnabled(true);
        hidden_.clear();
        return;
    }
    for (Graphic* g : object().getAllInChildren<Graphic>(true))
        if (g->enabled()) {
            g->setEnabled(false);
            hidden_.push_back(Ref<Graphic>(g->object().ref(), g));
        }
}

bool GiveWay::holds(const Graphic& g) const {
    for (const auto& r : hidden_)
        if (r.get() == &g) return true;
    return false;
}

void GiveWay::wish(Graphic& g, bool on) {
    if (!on) {
        // Off for good: stepping back must not bring it on again.
        hidden_.erase(std::remove_if(hidden_.begin(), hidden_.end(), [&](const Ref<Graphic>& r) { return r.get() == &g; }),
                      hidden_.end());
        g.setEnabled(false);
        return;
    }
    // Stepping back enables whatever is listed, so an entry is all the wish needs.
    if (!holds(g)) hidden_.push_back(Ref<Graphic>(g.object().ref(), &g));
}

void switchGraphic(Graphic& g, bool on) {
    // Switching off a graphic that is not held goes straight to setEnabled(); switching on waits
    // even if the graphic was off before the step aside.
    for (SceneObject* o = &g.object(); o; o = o->parent())
        if (auto* way = o->get<GiveWay>(); way && way->aside() && (way->holds(g) || on)) {
            way->wish(g, on);
            return;
        }
    g.setEnabled(on);
}

}  // namespace mecha::ui
