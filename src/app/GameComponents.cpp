#include "app/GameComponents.h"

#include "platform/scene/PlatformComponents.h"
#include "platform/scene/Registry.h"
#include "hero/RobotStats.h"
#include "level/LevelController.h"
#include "publisher/ADSS.h"
#include "publisher/AdMore.h"
#include "publisher/AreaAdMgr.h"
#include "publisher/ComplianceScreens.h"
#include "publisher/ComplianceWidgets.h"
#include "shop/inapppurchase.h"
#include "state/LoadingBar.h"
#include "state/levelselect/LevelManager.h"
#include "state/menu/Handling.h"
#include "state/KeepAlive.h"
#include "state/LoadingScreens.h"

namespace mecha {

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
    r.add<AreaAdMgr>("AreaAdMgr");
    r.add<GameName>("GameName");
    r.add<EmailManager>("EmailManager");
    r.add<PolicyManager>("PolicyManager");
    r.add<MoreGameManager>("MoreGameManager");
    r.add<HWZhuXiao>("HWZhuXiao");
    r.add<Splansh2024>("Splansh2024");
    r.add<DidiStart>("DidiStart");
    r.add<EyeProtectionUI>("EyeProtectionUI");
    r.add<homeSrc>("homeSrc");
    r.add<AdMore>("AdMore");
}

}  // namespace mecha
