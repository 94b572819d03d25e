#include "world/Increase_Health.h"

#include "platform/character/CharacterBase.h"
#include "platform/physics/Collider.h"

namespace mecha {



void Increase_Health::onTriggerEnter(Collider& other) {
    if (other.object().tag() != "Player") return;
    increasehealth = true;
    engine().destroy(&object());
}

void Increase_Health::giveTo(CharacterBase& character) {
    if (!increasehealth) return;
    character.health += kHealth;  // uncapped: the pack may lift it past the maximum
    increasehealth = false;
}

}  // namespace mecha
