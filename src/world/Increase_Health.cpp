#include "world/Increase_Health.h"

#include "platform/character/CharacterBase.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ProcessState.h"

namespace mecha {

bool Increase_Health::increasehealth = false;

namespace {
const bool g_registered = [] {
    processstate::onReset([] { Increase_Health::increasehealth = false; });
    return true;
}();
}  // namespace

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
