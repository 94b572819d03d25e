#include "app/GameComponents.h"

#include "platform/host/PlatformComponents.h"
#include "platform/scene/Registry.h"
#include "hero/RobotStats.h"
#include "crosspromo/AutoScrollVertical.h"
#include "crosspromo/CallForData.h"
#include "crosspromo/CallForSliderImages.h"
#include "crosspromo/CheckCPon.h"
#include "crosspromo/CrossPromoDataCall.h"
#include "crosspromo/JsonConvert.h"
#include "crosspromo/JsonOffline.h"
#include "crosspromo/JsonScrollHandler.h"
#include "crosspromo/Zelk_Ads.h"
#include "level/LevelController.h"
#include "publisher/ADSS.h"
#include "shop/inapppurchase.h"
#include "state/LoadingBar.h"
#include "state/levelselect/LevelManager.h"
#include "state/menu/Handling.h"
#include "state/KeepAlive.h"
#include "state/LoadingScreens.h"

namespace mecha {

void startGame(Engine&) { ADSS::Ins(); }

void registerAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    registerPlatformComponents();
    Registry& r = registry();
    r.add<Loading_characters>("Loading_characters");
    r.add<loading_Levels>("loading_Levels");
    r.add<loading_handler>("loading_handler");
    r.add<loading_mm>("loading_mm");
    r.add<loadingScript>("loadingScript");
    r.add<Dontdestroyonload_sound>("Dontdestroyonload_sound");
    r.add<DontDestroOnload>("DontDestroOnload");
    r.add<LoadingBar>("LoadingBar");
    r.add<Handling>("Handling");
    r.add<LevelManager>("LevelManager");
    r.add<LevelManagerFunctions>("LevelManagerFunctions");
    r.add<inapppurchase>("inapppurchase");
    r.add<LevelController>("LevelController");
    r.add<RobotStats>("RobotStats");
    r.add<ADSS>("ADSS");
    r.add<ShowAD>("ShowAD");
    r.add<JL2SpeedUp>("JL2SpeedUp");
    r.add<DemoScript>("DemoScript");
    r.add<CallForData>("CallForData");
    r.add<JsonScrollHandler>("JsonScrollHandler");
    r.add<CallForSliderImages>("CallForSliderImages");
    r.add<CrossPromoDataCall>("CrossPromoDataCall");
    r.add<AutoScrollVertical>("AutoScrollVertical");
    r.add<CheckCPon>("CheckCPon");
    r.add<JsonConvert>("JsonConvert");
    r.add<JsonOffline>("JsonOffline");
    r.add<Zelk_Ads>("Zelk_Ads");
}

}  // namespace mecha
