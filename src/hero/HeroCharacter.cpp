#include "hero/HeroCharacter.h"

#include "world/Increase_Health.h"

namespace mecha {

void HeroCharacter::step(float dt) {
    Increase_Health::giveTo(*this);
    HeroController::step(dt);
}

}  // namespace mecha
