#include "hero/HeroComponents.h"

#include "hero/HeroCharacter.h"
#include "hero/stamina_bar.h"
#include "hero/transform_control.h"
#include "platform/scene/Registry.h"

namespace mecha {

void registerHeroComponents(Registry& r) {
    r.add<HeroCharacter>("HeroCharacter");
    r.add<transform_control>("transform_control");
    r.add<stamina_bar>("stamina_bar");
}

}  // namespace mecha
