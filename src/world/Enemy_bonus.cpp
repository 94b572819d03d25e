#include "world/Enemy_bonus.h"

#include "platform/character/CharacterBase.h"

namespace mecha {



void Enemy_bonus::start() {
    onkz = false;
    E_control = object().getInParent<CharacterBase>();
}

void Enemy_bonus::lateUpdate() {
    // The enemy is a component of this object or an ancestor: it lives exactly
    // as long as this component does, so the pointer cannot dangle.
    if (!E_control || E_control->health > 0 || onkz || !bonus_thing) return;
    engine().instantiate(bonus_thing, object().position() + Vec3{0, 0.5f, 0}, object().rotation());
    onkz = true;
}

}  // namespace mecha
