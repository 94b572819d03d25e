/*
 * Adds the hero's component types, with the bottles and the projectile's mover among them, to the
 * registry that the caller passes in.
 */
#include "hero/HeroComponents.h"

#include "hero/EngineSound.h"
#include "hero/HeroCharacter.h"
#include "hero/Power_Handler.h"
#include "hero/minimap_view.h"
#include "hero/RobotStats.h"
#include "hero/pick_script.h"
#include "hero/stamina_bar.h"
#include "hero/transform_control.h"
#include "platform/scene/Registry.h"

namespace mecha {

// Nothing is created here: each line only makes one type known, so a new hero component needs its
// own line.
void registerHeroComponents(Registry& r) {
    r.add<HeroCharacter>();
    r.add<transform_control>();
    r.add<stamina_bar>();
    r.add<Power_Handler>();
    r.add<bottle_1>();
    r.add<bottle_2>();
    r.add<move_ball>();
    r.add<minimap_view>();
    r.add<detection>();
    r.add<pick_script>();
    r.add<LookAt>();
    r.add<RootMotionOff>();
    r.add<EngineSound>();
    r.add<RobotStats>();
}

}  // namespace mecha
