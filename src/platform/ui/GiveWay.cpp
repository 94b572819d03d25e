/*
 * Checks the watched objects at each late update and switches this element's graphics off or back
 * on when the answer changes.
 */
#include "platform/ui/GiveWay.h"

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
    // hidden_ is both the list to restore and the state, so with nothing to switch off aside()
    // stays false and the search runs again next time.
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

}  // namespace mecha::ui
