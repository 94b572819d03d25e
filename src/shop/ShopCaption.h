#pragma once
// The name plate of the robot the shop has on display: shows the caption at the
// shop's current index and hides the others. The shop itself knows robots only
// by index; the names are the screen's.
#include <vector>

#include "shop/inapppurchase.h"

namespace mecha {

class ShopCaption final : public Component {
public:
    Ref<inapppurchase> shop;
    std::vector<ObjectRef> captions;  // one per robot, in the shop's order

    void lateUpdate() override;
    static void describe(Fields<ShopCaption>& f) {
        f.field("shop", &ShopCaption::shop).field("captions", &ShopCaption::captions);
    }
};

}  // namespace mecha
