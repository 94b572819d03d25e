#include "world/EnemyRules.h"

#include "platform/anim/Animator.h"
#include "platform/character/CharacterBase.h"
#include "platform/physics/Collider.h"

namespace mecha {

void police_active::onTriggerEnter(Collider& other) {
    if (other.object().tag() != "Player") return;
    if (SceneObject* group = Police_Man_Enemies.get()) group->setActive(true);
    // The zone fires once: its own box goes off.
    if (auto* box = object().get<BoxCollider>()) box->setEnabled(false);
}

void dec_health::start() { E_control = object().getInParent<CharacterBase>(); }

void dec_health::onTriggerEnter(Collider& other) {
    if (!E_control || other.object().tag() != "E_Plane") return;
    // No lower bound: the character's own health check notices the death.
    E_control->health -= kDamage;
}

void destroy_enemy::start() { E_control = object().getInParent<CharacterBase>(); }

void destroy_enemy::lateUpdate() {
    // Every frame after the death asks again, and the first request sets the
    // time; later ones change nothing, so they are not queued.
    if (requested_ || !E_control || E_control->health > 0) return;
    requested_ = true;
    engine().destroy(&object(), kDelay);
}

void PlayAnimation::start() {
    play();
    startSequence(replay());
}

void PlayAnimation::play() {
    if (auto* anim = object().get<Animator>()) anim->play(AnimationName);
}

Sequence PlayAnimation::replay() {
    for (;;) {
        co_await seconds(5);
        play();
    }
}

}  // namespace mecha
