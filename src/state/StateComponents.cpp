#include "state/StateComponents.h"

#include "state/ChosenRobot.h"
#include "state/KeepAlive.h"
#include "state/LoadingBar.h"
#include "state/LoadingScreens.h"
#include "platform/scene/Registry.h"

namespace mecha {

void registerStateComponents(Registry& r) {
    r.add<Loading_characters>();
    r.add<loading_Levels>();
    r.add<loading_handler>();
    r.add<loading_mm>();
    r.add<loadingScript>();
    r.add<Dontdestroyonload_sound>();
    r.add<DontDestroOnload>();
    r.add<LoadingBar>();
    r.add<ChosenRobot>();
}

}  // namespace mecha
