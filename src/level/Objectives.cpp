#include "level/Objectives.h"

#include "level/LevelController.h"
#include "level/level_setting.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderComponents.h"
#include "screens/LevelManager.h"
#include "level/EnemyKillTally.h"
#include "level/LevelState.h"

namespace mecha {

void door_check::update() {
    if (revealing_ && FollowCamera::showingNow() <= 0) {
        revealing_ = false;
        LevelState::revealing = false;
    }
    // "At least", as the objective check: two deaths counted in one step can
    // pass the target, and a cage that then stayed shut would leave the level
    // unwinnable.
    if (EnemyKillTally::kill < level_setting::enemies_count) return;
    if (!opened_) {
        // The rescue is the player's to see: the cameras turn to the cage as
        // it opens, with its sound, and nobody fights while they look.
        opened_ = revealing_ = true;
        LevelState::revealing = true;
        if (SceneObject* cage = Cage.get()) {
            FollowCamera::showFor(cage->position() + Vec3{0, 1.3f, 0}, kRevealSeconds);
            if (opened)
                if (SceneObject* fx = engine().instantiate(opened, cage->position(), cage->rotation()))
                    engine().destroy(fx, kOpenedLife);
        }
        if (AudioSource* s = opening.get()) s->play();
    }
    if (SceneObject* p = prisoner.get())
        if (auto* anim = p->getInChildren<Animator>()) anim->play("Victory11");
    if (SceneObject* cage = Cage.get()) cage->setActive(false);
    LevelController::key = true;
}

void key_check::update() {
    if (object().destroying()) return;
    const Vec3 at = object().position();
    for (const char* tag : {"Player", "HeroCar"}) {
        SceneObject* hero = engine().findWithTag(tag);
        if (!hero || !hero->activeInHierarchy()) continue;
        const Vec3 d = hero->position() - at;
        if (d.x * d.x + d.z * d.z <= kTakeRadius * kTakeRadius && d.y > -0.5f && d.y < kTakeHeight) return take();
    }
}

void key_check::onTriggerEnter(Collider& other) {
    if (other.object().tag() != "Player" || object().destroying()) return;
    take();
}

void key_check::take() {
    LevelController::key = true;
    // The taking must be felt at once: the win, if it follows, waits 6 s for its panel.
    if (pickup)
        if (SceneObject* fx = engine().instantiate(pickup, object().position(), Quat{})) engine().destroy(fx, kPickupLife);
    engine().destroy(&object());
}

void map_get::onTriggerEnter(Collider& other) {
    if (other.object().tag() != "Player" || object().destroying()) return;
    if (SceneObject* group = New_Enemies.get()) group->setActive(true);
    engine().destroy(&object());
}

void missionComplete::LevelComplete() {
    LevelManager::LevelCompleted();
    engine().loadScene(0);
}

}  // namespace mecha
