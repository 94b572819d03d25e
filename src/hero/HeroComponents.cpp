/*
 * Enters the hero components' classes in the registry its caller passes in, each under a string
 * equal to its class name.
 */
#include "hero/HeroComponents.h"

#include "hero/EngineSound.h"
#include "hero/HeroCharacter.h"
#include "hero/Power_Handler.h"
#include "hero/minimap_view.h"
#include "hero/pick_script.h"
#include "hero/stamina_bar.h"
#include "hero/transform_control.h"
#include "platform/scene/Registry.h"

namespace mecha {

void registerHeroComponents(Registry& r) {
    // Scenes find a component by this string, so it must stay the same even if the class is
    // renamed.
    r.add<HeroCharacter>("HeroCharacter");
    r.add<transform_control>("transform_control");
    r.add<stamina_bar>("stamina_bar");
    r.add<Power_Handler>("Power_Handler");
    r.add<bottle_1>("bottle_1");
    r.add<bottle_2>("bottle_2");
    r.add<move_ball>("move_ball");
    r.add<minimap_view>("minimap_view");
    r.add<detection>("detection");
    r.add<pick_script>("pick_script");
    r.add<LookAt>("LookAt");
    r.add<RootMotionOff>("RootMotionOff");
    r.add<EngineSound>("EngineSound");
}

}  // namespace mecha
