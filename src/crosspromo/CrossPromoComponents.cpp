/*
 * Adds the ten cross-promotion component types to the registry it is given.
 */
#include "crosspromo/CrossPromoComponents.h"

#include "crosspromo/AutoScrollVertical.h"
#include "crosspromo/CallForData.h"
#include "crosspromo/CallForSliderImages.h"
#include "crosspromo/CheckCPon.h"
#include "crosspromo/CrossPromoDataCall.h"
#include "crosspromo/IconPlaceholder.h"
#include "crosspromo/JsonConvert.h"
#include "crosspromo/JsonOffline.h"
#include "crosspromo/JsonScrollHandler.h"
#include "crosspromo/Zelk_Ads.h"
#include "platform/scene/Registry.h"

namespace mecha {

// A new component needs its header included above and an add line here. Each type is named once;
// the registry gets only the type, so what a component exposes comes from the class itself.
void registerCrossPromoComponents(Registry& r) {
    r.add<CallForData>();
    r.add<JsonScrollHandler>();
    r.add<CallForSliderImages>();
    r.add<CrossPromoDataCall>();
    r.add<AutoScrollVertical>();
    r.add<CheckCPon>();
    r.add<JsonConvert>();
    r.add<IconPlaceholder>();
    r.add<JsonOffline>();
    r.add<Zelk_Ads>();
}

}  // namespace mecha
