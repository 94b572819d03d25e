#include "app/GameComponents.h"

#include "platform/host/PlatformComponents.h"
#include "platform/scene/Registry.h"
#include "hero/HeroComponents.h"
#include "hero/RobotStats.h"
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
#include "level/LevelBriefing.h"
#include "level/LevelMusic.h"
#include "level/Objectives.h"
#include "level/level_setting.h"
#include "level/LevelController.h"
#include "publisher/ADSS.h"
#include "publisher/AdMore.h"
#include "publisher/AreaAdMgr.h"
#include "publisher/ComplianceScreens.h"
#include "publisher/ComplianceWidgets.h"
#include "shop/ShopCaption.h"
#include "shop/Turntable.h"
#include "shop/inapppurchase.h"
#include "state/ChosenRobot.h"
#include "screens/LoadingBar.h"
#include "screens/LevelManager.h"
#include "screens/Handling.h"
#include "state/KeepAlive.h"
#include "screens/LoadingScreens.h"
#include "world/EnemyCharacter.h"
#include "world/EnemyRules.h"
#include "world/Enemy_bonus.h"
#include "world/Increase_Health.h"
#include "world/Patrolligpoints.h"
#include "world/MissonStatements.h"
#include "world/Pk_Bonus.h"
#include "world/Story.h"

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
    r.add<ShopCaption>("ShopCaption");
    r.add<Turntable>("Turntable");
    r.add<ChosenRobot>("ChosenRobot");
    r.add<LevelController>("LevelController");
    r.add<RobotStats>("RobotStats");
    registerHeroComponents(r);
    r.add<level_setting>("level_setting");
    r.add<LevelBriefing>("LevelBriefing");
    r.add<LevelMusic>("LevelMusic");
    r.add<door_check>("door_check");
    r.add<key_check>("key_check");
    r.add<map_get>("map_get");
    r.add<missionComplete>("missionComplete");
    r.add<EnemyCharacter>("EnemyCharacter");
    r.add<Patrolligpoints>("Patrolligpoints");
    r.add<Spinner>("Spinner");
    r.add<police_active>("police_active");
    r.add<dec_health>("dec_health");
    r.add<destroy_enemy>("destroy_enemy");
    r.add<PlayAnimation>("PlayAnimation");
    r.add<Pk_Bonus>("Pk_Bonus");
    r.add<Enemy_bonus>("Enemy_bonus");
    r.add<Increase_Health>("Increase_Health");
    r.add<MissonStatements>("MissonStatements");
    r.add<Story>("Story");
    r.add<story_can_enem_contr>("story_can_enem_contr");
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
    r.add<CallForData>("CallForData");
    r.add<JsonScrollHandler>("JsonScrollHandler");
    r.add<CallForSliderImages>("CallForSliderImages");
    r.add<CrossPromoDataCall>("CrossPromoDataCall");
    r.add<AutoScrollVertical>("AutoScrollVertical");
    r.add<CheckCPon>("CheckCPon");
    r.add<JsonConvert>("JsonConvert");
    r.add<IconPlaceholder>("IconPlaceholder");
    r.add<JsonOffline>("JsonOffline");
    r.add<Zelk_Ads>("Zelk_Ads");
}

}  // namespace mecha
