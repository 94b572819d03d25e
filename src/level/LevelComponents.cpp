/*
 * Adds the level scene's component types to the registry its caller passes in, and keeps no state
 * of its own.
 */
#include "level/LevelComponents.h"

#include "level/LevelBriefing.h"
#include "level/LevelController.h"
#include "level/LevelMusic.h"
#include "level/Objectives.h"
#include "level/level_setting.h"
#include "platform/scene/Registry.h"

namespace mecha {

void registerLevelComponents(Registry& r) {
    r.add<LevelController>();
    r.add<level_setting>();
    r.add<LevelBriefing>();
    r.add<LevelMusic>();
    // LevelBriefing searches the level's content for this type and key_check to word the target.
    r.add<door_check>();
    r.add<key_check>();
    r.add<map_get>();
    r.add<missionComplete>();
}

}  // namespace mecha
