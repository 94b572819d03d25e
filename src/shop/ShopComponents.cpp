/*
 * Adds the shop, its name plate and its rotating stage to the caller's registry.
 */
#include "shop/ShopComponents.h"

#include "shop/ShopCaption.h"
#include "shop/Turntable.h"
#include "shop/inapppurchase.h"
#include "platform/scene/Registry.h"

namespace mecha {

void registerShopComponents(Registry& r) {
    r.add<inapppurchase>();
    // Its shop field refers to an inapppurchase.
    r.add<ShopCaption>();
    r.add<Turntable>();
}

}  // namespace mecha
