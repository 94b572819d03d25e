/*
 * Fills the registry handed in with this folder's component types and then has the story's
 * portraits drawn, so one call readies both.
 */
#include "world/WorldComponents.h"

#include "world/EnemyCharacter.h"
#include "world/EnemyHealthBars.h"
#include "world/EnemyRules.h"
#include "world/Enemy_bonus.h"
#include "world/Increase_Health.h"
#include "world/MissonStatements.h"
#include "world/Patrolligpoints.h"
#include "world/Pk_Bonus.h"
#include "world/Story.h"
#include "world/StoryPortraits.h"
#include "platform/scene/Registry.h"

namespace mecha {

void registerWorldComponents(Registry& r) {
    r.add<EnemyCharacter>();
    r.add<EnemyHealthBars>();
    r.add<Patrolligpoints>();
    r.add<Spinner>();
    r.add<police_active>();
    r.add<dec_health>();
    r.add<destroy_enemy>();
    r.add<PlayAnimation>();
    r.add<Pk_Bonus>();
    r.add<Enemy_bonus>();
    r.add<Increase_Health>();
    r.add<MissonStatements>();
    r.add<Story>();
    r.add<story_can_enem_contr>();
    // The portraits go to a sprite table shared by the process, not to r: a second registry gets
    // its components again, but nothing is drawn twice.
    drawStoryPortraits();
}

}  // namespace mecha
