/*
 * Adds the menu, level-select and loading component types to the caller's registry in one pass,
 * keeping no state here.
 */
#include "screens/ScreenComponents.h"

#include "platform/scene/Registry.h"
#include "screens/Handling.h"
#include "screens/LevelManager.h"
#include "screens/LoadingBar.h"
#include "screens/LoadingScreens.h"

namespace mecha {

void registerScreenComponents(Registry& r) {
    // The shared base TimedLoadingScreen is not added, only its concrete subclasses.
    r.add<Loading_characters>();
    r.add<loading_Levels>();
    r.add<loading_handler>();
    r.add<loading_mm>();
    r.add<loadingScript>();
    r.add<LoadingBar>();
    r.add<Handling>();
    r.add<LevelManager>();
    r.add<LevelManagerFunctions>();
}

}  // namespace mecha
