/*
 * Polls the shop's index every frame, after the updates.
 */
#include "shop/ShopCaption.h"

namespace mecha {

void ShopCaption::lateUpdate() {
    inapppurchase* s = shop.get();
    if (!s) return;
    // An index past the list hides every caption.
    for (size_t i = 0; i < captions.size(); ++i)
        if (SceneObject* c = captions[i].get()) c->setActive(int(i) == s->currentItem);
}

}  // namespace mecha
