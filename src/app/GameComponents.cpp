/*
 * Feeds the component types of the platform and the game's modules into the one shared registry,
 * and makes the advert bridge when a run starts.
 */
#include "app/GameComponents.h"

#include "crosspromo/CrossPromoComponents.h"
#include "hero/HeroComponents.h"
#include "level/LevelComponents.h"
#include "platform/host/PlatformComponents.h"
#include "platform/scene/Registry.h"
#include "publisher/ADSS.h"
#include "publisher/PublisherComponents.h"
#include "screens/ScreenComponents.h"
#include "shop/ShopComponents.h"
#include "state/StateComponents.h"
#include "world/WorldComponents.h"

namespace mecha {

void startGame(Engine&) { ADSS::Ins(); }

void registerAllComponents() {
    // The flag lives as long as the process, so when a second harness calls again the types are
    // not registered twice.
    static bool done = false;
    if (done) return;
    done = true;
    registerPlatformComponents();
    Registry& r = registry();
    registerStateComponents(r);
    registerScreenComponents(r);
    registerShopComponents(r);
    registerHeroComponents(r);
    registerLevelComponents(r);
    registerWorldComponents(r);
    registerPublisherComponents(r);
    registerCrossPromoComponents(r);
}

}  // namespace mecha
