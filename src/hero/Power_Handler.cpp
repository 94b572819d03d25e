/*
 * Runs the robot's two powers, from the bottle that brings up a button to the effect that appears
 * in the scene. Touching a bottle shows its button; Power1 or Power2 plays the animation, hides
 * the button and starts a sequence that waits before the sound and the effect. update finds the
 * objects they need by tag, and a power skips whatever has not been found. It also holds the
 * player under a height limit.
 */
#include "hero/Power_Handler.h"

#include "platform/anim/Animator.h"
#include "platform/character/HeroController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "level/LevelController.h"
#include "state/StoredChoice.h"

namespace mecha {

namespace {
// Searches only while the reference is empty; a miss leaves it empty, so a caller that runs every
// frame tries again.
void lookup(ObjectRef& ref, const char* tag) {
    if (ref.get()) return;
    if (SceneObject* o = Engine::current().findWithTag(tag)) ref = o->ref();
}
// Seconds from the start of the animation to the sound and effect.
constexpr float kSmashDelay = 0.5f, kLaunchDelay = 0.3f;
constexpr float kEffectLife = 3, kCrackLife = 1;
constexpr float kAimRange = 25;  // metres: how far the projectile looks for an enemy ahead
constexpr float kCrackLift = 0.02f;  // metres above the feet, so the crack does not flicker in the road
}  // namespace

void Power_Handler::start() {
    // The level the controller plays, so the button matches that level's bottles.
    const int level = currentLevelInRange(LevelController::kLevelCount);
    // Odd levels show the first button and even ones the second: level 3 gives Power_btn_1. The
    // other button is left as it was.
    show(level % 2 != 0 ? Power_btn_1 : Power_btn_2, true);
}

void Power_Handler::update() {
    Engine& e = engine();
    lookup(player, "Player");
    if (SceneObject* follow = e.findWithTag("follow")) follow->setLocalRotation(Quat{});
    SceneObject* p = player.get();
    if (p && !anim.get()) {
        Animator* a = p->get<Animator>();
        // The animator may sit on a child of the player, so the children are searched when the
        // player has none.
        if (!a) a = p->getInChildren<Animator>(true);
        if (a) anim = Ref<Animator>(a->object().ref(), a);
    }
    lookup(particle_Obj_1, "particle_Obj_1");
    lookup(particle_Obj_2, "particle_Obj_2");
    lookup(Jagah, "paticle_location");
    if (p) {
        Vec3 at = p->position();
        if (at.y > kCeiling) {
            p->setPosition({at.x, kCeiling, at.z});
            // A climbing body would only be put back again next frame.
            if (auto* body = p->get<Rigidbody>(); body && body->velocity().y > 0) {
                Vec3 v = body->velocity();
                // Only the climb is cancelled; the horizontal speed stays, and a falling body is
                // left alone.
                body->setVelocity({v.x, 0, v.z});
            }
        }
    }
}

void Power_Handler::Power1() {
    if (auto* a = anim.get()) a->play("SpecialAttackPower", 0.1f);
    show(Power_btn_1, false);
    startSequence(smash());
}

Sequence Power_Handler::smash() {
    // The references are read after the wait, so an object that vanished meanwhile is skipped.
    co_await seconds(kSmashDelay);
    if (auto* s = sound_power_1.get()) s->play();
    Engine& e = engine();
    if (SceneObject* spawn = particle_Obj_1.get(); spawn && particle_Prefab_1)
        if (SceneObject* fx = e.instantiate(particle_Prefab_1, spawn->position(), Quat{})) e.destroy(fx, kEffectLife);
    if (SceneObject* p = player.get(); p && cracks_collider) {
        Vec3 at = p->position() + Vec3{0, kCrackLift, 0};
        if (SceneObject* crack = e.instantiate(cracks_collider, at, Quat::euler(90, 0, 0))) e.destroy(crack, kCrackLife);
    }
}

void Power_Handler::Power2() {
    if (auto* a = anim.get()) a->play("KB_Projectile_3", 0.1f);
    startSequence(launch());
    show(Power_btn_2, false);
}

Sequence Power_Handler::launch() {
    co_await seconds(kLaunchDelay);
    if (auto* s = sound_power_2.get()) s->play();
    // At the nearest enemy ahead, as a blow turns to the enemy in reach: the
    // ball follows the robot's aim.
    if (SceneObject* p = player.get())
        if (auto* hero = p->get<HeroController>()) hero->turnToEnemyAhead(kAimRange);
    SceneObject* spawn = particle_Obj_2.get();
    if (!spawn) co_return;
    // The local pose is set before position() is read below, so the ball starts from the adjusted
    // point.
    spawn->setLocalPosition(Projectile_position);
    spawn->setLocalRotation(Quat::euler(Projectile_Rotation.x, Projectile_Rotation.y, Projectile_Rotation.z));
    // Without a rotation of its own, the aim object points where its parent points.
    if (SceneObject* aim = Jagah.get()) aim->setLocalRotation(Quat{});
    Engine& e = engine();
    if (particle_Prefab_2)
        if (SceneObject* ball = e.instantiate(particle_Prefab_2, spawn->position(), Quat{})) e.destroy(ball, kEffectLife);
}

namespace {
constexpr float kBottleLinger = 0.1f;
// Returns whether the bottle was taken now.
bool takeBottle(Component& bottle, Collider& other, bool& taken, ObjectRef button) {
    // The bottle lingers for 0.1 s after being taken, and `taken` stops a second contact in that
    // time from counting.
    if (taken || other.object().tag() != "Player") return false;
    taken = true;
    show(button, true);
    Engine::current().destroy(&bottle.object(), kBottleLinger);
    return true;
}
}  // namespace

void bottle_1::onTriggerEnter(Collider& other) { takeBottle(*this, other, taken_, power1); }
void bottle_2::onTriggerEnter(Collider& other) { takeBottle(*this, other, taken_, power2); }

// The direction is read anew each frame, so a ball already flying turns with the aim object. That
// object has the tag Power_Handler uses for Jagah, whose local rotation launch() clears.
void move_ball::update() {
    lookup(paticle_location, "paticle_location");
    SceneObject* aim = paticle_location.get();
    if (!aim) return;
    object().setRotation(aim->rotation());
    if (auto* body = object().get<Rigidbody>()) body->addForce(aim->forward() * kPush, ForceMode::Force);
}

}  // namespace mecha
