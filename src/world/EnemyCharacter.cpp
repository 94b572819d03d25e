#include "world/EnemyCharacter.h"

#include "level/LevelState.h"
#include "level/EnemyKillTally.h"
#include "world/Increase_Health.h"

namespace mecha {

void EnemyCharacter::healthCheck() {
    // The dead mark makes the count happen once, however long the body stays.
    const bool wasDead = dead();
    EnemyAI::healthCheck();
    if (!wasDead && dead()) EnemyKillTally::count();
}

void EnemyCharacter::takeDamage(float amount, SceneObject* source) {
    EnemyAI::takeDamage(amount, source);
    if (!dead() && health <= 0) healthCheck();
}

void EnemyCharacter::step(float dt) {
    Increase_Health::giveTo(*this);
    EnemyAI::step(dt);
}

bool EnemyCharacter::mayEngage() const { return !LevelState::truce(); }

}  // namespace mecha
