/*
 * Adds the state components to the registry it is handed, one call per type.
 */
#include "state/StateComponents.h"

#include "platform/scene/Registry.h"
#include "state/ChosenRobot.h"
#include "state/KeepAlive.h"

namespace mecha {

void registerStateComponents(Registry& r) {
    r.add<Dontdestroyonload_sound>();
    r.add<DontDestroOnload>();
    r.add<ChosenRobot>();
}

}  // namespace mecha
