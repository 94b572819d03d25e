#include "hero/RobotStats.h"

#include "platform/anim/Animator.h"
#include "platform/character/HeroController.h"

namespace mecha {

void RobotStats::awake() {
    // Awake runs once, at the robot's first activation, before any start: the
    // hero begins its level with these values.
    auto* hero = object().getInParent<HeroController>();
    if (!hero) {
        // On the shop's stage the body stands alone: nothing tells its
        // animation that it stands on the ground, so say it once here.
        if (auto* anim = object().get<Animator>()) anim->setBool("Grounded", true);
        return;
    }
    hero->maxHealth = health;
    hero->health = health;
    hero->attackDamage = damage;
    hero->sprintSpeed = sprint;
}

}  // namespace mecha
