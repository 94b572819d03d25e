#include "hero/HeroCharacter.h"

#include <algorithm>

#include "level/LevelController.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Widgets.h"
#include "world/Increase_Health.h"

namespace mecha {

namespace {
constexpr float kFlightRecoveryDelay = 0.5f;  // seconds without stamina recovery after flying

void setImage(ObjectRef o, bool on) {
    if (SceneObject* obj = o.get())
        if (auto* image = obj->get<ui::Image>()) image->setEnabled(on);
}
void setPressable(ObjectRef o, bool on) {
    if (SceneObject* obj = o.get())
        if (auto* button = obj->get<ui::Button>()) button->interactable = on;
}
}  // namespace

void HeroCharacter::step(float dt) {
    Increase_Health::giveTo(*this);
    HeroController::step(dt);  // controls, sprint and its stamina
    if (dead()) return;
    flyStamina(dt);
    flyCapsule();
    ControlFlyBehaviour(dt);
}

float HeroCharacter::moveRate() const {
    return inputMagnitude() > 0.1f || flyUpDownChange != 0 ? flyStaminaMove : flyStaminaIdle;
}

void HeroCharacter::flyStamina(float dt) {
    if (!isFlying) return;
    delayStaminaRecovery(kFlightRecoveryDelay);
    stamina = std::max(0.0f, stamina - moveRate() * dt);
}

void HeroCharacter::flyCapsule() {
    // Crouching has its own capsule and comes first; in flight nobody crouches.
    if (isFlying && !crouching()) {
        if (!capsuleChanged()) setCapsuleShape(flyColliderRadius, flyColliderRadius);
    } else if (!isFlying && capsuleChanged()) {
        restoreCapsule();
    }
}

void HeroCharacter::lateUpdate() {
    // With the controller's other inputs: not when dead or when game time stands still.
    if (dead() || engine().timeScale() <= 0 || !listens()) return;
    FlyInput();
}

bool HeroCharacter::listens() const { return !LevelState::truce(); }

bool HeroCharacter::pressIsBlow() const {
    // A blow's cross-fade would also make the take-off refuse: in the air
    // the toggle's button is the toggle.
    return grounded() || !flyInput.pressed();
}

void HeroCharacter::settleOnGround() {
    if (isFlying) land();
    HeroController::settleOnGround();
    onScreenState();
}

void HeroCharacter::FlyInput() {
    if (flyInput.pressed()) Fly();
    if (flyUpInput.held())
        ChangeFlyDirection(1);
    else if (flyDownInput.held())
        ChangeFlyDirection(-1);
    else
        ChangeFlyDirection(0);
}

void HeroCharacter::Fly() {
    if (isFlying) {
        land();
        return;
    }
    // The package has none of the special moves (vaults, ladders, rolls) that
    // would also forbid a take-off.
    Animator* anim = animator();
    if ((anim && anim->isInTransition()) || crouching() || grounded() || stamina <= flyStaminaMove) return;
    isFlying = true;
    jumpQueued_ = false;
    setMoveMode(MoveMode::Custom);
    if (anim) anim->setBool("IsFlying", true);
}

void HeroCharacter::land() {
    isFlying = false;
    setMoveMode(MoveMode::Walk);
    if (Animator* anim = animator()) anim->setBool("IsFlying", false);
    if (Rigidbody* b = body()) b->setUseGravity(true);
}

void HeroCharacter::ControlFlyBehaviour(float dt) {
    if (!isFlying) return;
    Rigidbody* b = body();
    // Empty stamina ends the flight, unless hovering costs nothing.
    if (stamina <= 0 && moveRate() > 0) {
        land();
        return;
    }
    if (grounded() || !b) {
        land();
        return;
    }
    b->setUseGravity(false);
    if (flyUpDownChange != 0)
        b->addForce(object().up() * (flyUpDownForce * dt * float(flyUpDownChange)), ForceMode::VelocityChange);
    Vec3 v = b->velocity();
    v.y -= v.y * std::clamp(flyForceLerp * dt, 0.0f, 1.0f);
    b->setVelocity(v);
}

void HeroCharacter::moveStep(float dt) {
    HeroController::moveStep(dt);  // in flight: turning only
    FlyAirControl(dt);
}

void HeroCharacter::FlyAirControl(float dt) {
    Rigidbody* b = body();
    if (!isFlying || grounded() || !b) return;
    Vec3 f = object().forward();
    Vec3 v = b->velocity();
    const float speed = inputMagnitude();
    Vec3 target{f.x * flyForward * speed, v.y, f.z * flyForward * speed};
    b->setVelocity(lerp(v, target, std::clamp(4 * dt, 0.0f, 1.0f)));
    b->addForce(f * (flyForward * speed * dt), ForceMode::VelocityChange);
    // The package has no strafing mode, so there is no sideways push here.
}

void HeroCharacter::fixedUpdate() {
    HeroController::fixedUpdate();
    onScreenState();
}

void HeroCharacter::onScreenState() {
    if (grounded()) {
        setImage(Fly_buttons_Up, false);
        setImage(Fly_buttons_Down, false);
        setImage(Fly_button, false);
        if (!LevelController::Mission)
            if (SceneObject* m = mobile_inputs.get()) m->setActive(true);
        setPressable(car_button, true);
        setPressable(power1, true);
        setPressable(power2, true);
        return;
    }
    setPressable(car_button, false);
    setPressable(power1, false);
    setPressable(power2, false);
    if (SceneObject* m = mobile_inputs.get()) m->setActive(false);
    setImage(Fly_button, true);
    if (isFlying) {
        setImage(Fly_buttons_Up, true);
        setImage(Fly_buttons_Down, true);
        setImage(Fly_button, false);
    }
}

void HeroCharacter::die() {
    if (isFlying) land();
    HeroController::die();
}

void HeroCharacter::onDisable() {
    // The robot folds into the car or leaves the level: it does not stay airborne.
    if (isFlying) land();
    HeroController::onDisable();
}

}  // namespace mecha
