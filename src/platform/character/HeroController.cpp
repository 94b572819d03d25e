/*
 * Turns the player's controls into the hero's motion and blows, in two rhythms. Each frame step()
 * reads the presses, works out wish_, the sprint and the crouch, and strikes; a jump is only noted
 * as a request. Each physics step fixedUpdate() checks the ground, tries the pending jump and then
 * lets moveStep() turn wish_ into velocity and heading. The order matters there: the jump needs a
 * fresh grounded_, and moveStep() needs to know whether the hero has just left the ground.
 */
#include "platform/character/HeroController.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/anim/Particles.h"
#include "platform/character/EnemyAI.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/render/RenderComponents.h"

namespace mecha {

// Parts left out stay empty, and an empty key or pad name is accepted as no binding. Key and pad
// names are checked here, so a misspelt one is reported when the data is compiled; on-screen names
// are taken as they are.
ValueSetter<InputBinding> FieldCodec<InputBinding>::compile(const nlohmann::json& v, CompileContext& c) {
    codec::expect(v.is_object(), c, "an input binding {\"keyboard\", \"gamepad\", \"onScreen\"}");
    InputBinding b;
    for (auto it = v.begin(); it != v.end(); ++it) {
        std::string name = codec::toString(it.value(), c);
        if (it.key() == "keyboard") {
            Key k;
            codec::expect(name.empty() || keyFromName(name, k), c, "a key name such as \"X\", \"Space\" or \"LeftShift\"");
            b.keyboard = name;
        } else if (it.key() == "gamepad") {
            PadButton p;
            codec::expect(name.empty() || padButtonFromName(name, p), c,
                          "a game pad button such as \"A\", \"X\", \"LeftShoulder\" or \"DPadUp\"");
            b.gamepad = name;
        } else if (it.key() == "onScreen") {
            b.onScreen = name;
        } else {
            codec::expect(false, c, "only \"keyboard\", \"gamepad\" and \"onScreen\" in an input binding");
        }
    }
    return plainValue(b);
}

nlohmann::json FieldCodec<InputBinding>::write(const InputBinding& b) {
    return {{"keyboard", b.keyboard}, {"gamepad", b.gamepad}, {"onScreen", b.onScreen}};
}

ProcessEvent<SceneObject&>& HeroController::heroDied() {
    static ProcessEvent<SceneObject&> e("HeroController.heroDied");
    return e;
}

void HeroController::awake() {
    body_ = object().get<Rigidbody>();
    capsule_ = object().get<CapsuleCollider>();
    // The animation controller sits on the hero or on its body (a template placed inside it).
    animator_ = object().get<Animator>();
    if (!animator_) animator_ = object().getInChildren<Animator>(true);
    // Contacts must not tip the capsule over; the heading is set directly by moveStep() and the
    // aiming code.
    if (body_) body_->freezeRotation = true;
    if (capsule_) {
        // The standing shape, kept because setCrouch() and restoreCapsule() work back from it.
        standHeight_ = capsule_->height;
        standCenterY_ = capsule_->center.y;
        standRadius_ = capsule_->radius;
    }
}

Vec3 HeroController::velocity() const { return body_ ? body_->velocity() : Vec3{}; }

void HeroController::step(float dt) {
    CharacterBase::step(dt);
    sinceAttack_ += dt;
    if (dead()) {
        wish_ = {};
        return;
    }
    // While the controls are shut out, presses_ still reads an empty source, so held buttons count
    // as let go. A button still down when listening returns is therefore a new press.
    static const ScriptedControls kNothingHeld;
    const ControlSource& in = !listens()      ? static_cast<const ControlSource&>(kNothingHeld)
                              : controlSource ? *controlSource
                                              : controls();
    presses_.read(in);

    // Stick to world direction through the camera's heading.
    Vec2 m = in.move();
    Vec3 fwd{0, 0, 1}, right{1, 0, 0};
    if (SceneObject* cam = camera.get()) {
        Vec3 f = cam->forward();
        f.y = 0;
        // A camera looking straight up or down has no heading, so the world axes stay in use.
        // Otherwise right is up × forward: for forward (0, 0, 1) that gives (1, 0, 0).
        if (f.length() > 1e-3f) {
            fwd = f.normalized();
            right = cross(Vec3{0, 1, 0}, fwd);
        }
    }
    wish_ = right * m.x + fwd * m.y;
    // Only shortens: a half push keeps its length and walks at half speed.
    if (wish_.length() > 1) wish_ = wish_.normalized();
    side_ = std::clamp(m.x, -1.0f, 1.0f);

    if (presses_.pressed(Control::Jump)) jump();
    // A blow kept from the cooldown is struck here on a later frame, and waits while the controls
    // are shut out.
    if (presses_.pressed(Control::Attack) && pressIsBlow()) attack();
    else if (blowQueued_ && sinceAttack_ >= attackCooldown && listens()) attack();
    if (presses_.pressed(Control::Special)) specialMove = !specialMove;
    // Asked every frame, so a hero who let go of crouch under a low ceiling stands up as soon as
    // there is room.
    setCrouch(presses_.held(Control::Crouch) && mode_ == MoveMode::Walk);

    // Sprint: drains while it lasts; once empty, no sprint until the button is
    // let go; points come back after a pause.
    bool wants = presses_.held(Control::Sprint) && wish_.length() > 0.1f;
    if (!presses_.held(Control::Sprint)) exhausted_ = false;
    // At 25 points per second a full 100 lasts 4 s. Without exhausted_, a button held on would
    // restart the sprint in short bursts as points came back.
    sprinting_ = wants && !exhausted_ && !crouching_ && stamina > 0;
    staminaWait_ = std::max(0.0f, staminaWait_ - dt);
    if (sprinting_) {
        stamina = std::max(0.0f, stamina - staminaDrain * dt);
        // Renewed on each sprinting frame, so the pause counts from the sprint's end; a longer
        // wait set by delayStaminaRecovery() is kept.
        staminaWait_ = std::max(staminaWait_, staminaRecoveryDelay);
        if (stamina <= 0) exhausted_ = true;
    } else if (staminaWait_ <= 0) {
        stamina = std::min(maxStamina, stamina + staminaRecovery * dt);
    }

    if (animator_) {
        animator_->setBool("Grounded", grounded_);
        animator_->setBool("Moving", wish_.length() > 0.1f);
        animator_->setBool("Sprinting", sprinting_);
        animator_->setBool("Crouching", crouching_);
        animator_->setBool("Special", specialMove);
    }
}

void HeroController::fixedUpdate() {
    CharacterBase::fixedUpdate();  // the health check
    if (!body_) return;
    checkGround();
    sinceJump_ += Engine::kFixedDeltaTime;
    // A press just before touching down still counts: the request waits a moment.
    if (jumpQueued_) {
        jumpWait_ += Engine::kFixedDeltaTime;
        if (!dead() && tryJump()) {
            jumpQueued_ = false;
            sinceJump_ = 0;
            audio::Mixer::current().play(audio::findClip("jump"), 0.7f, false);
            onJumped.emit();
        } else if (jumpWait_ > kJumpBuffer || dead()) {
            jumpQueued_ = false;
        }
    }
    moveStep(Engine::kFixedDeltaTime);
}

// The ray starts 0.1 m above the feet and reaches groundCheckDistance below them. For 0.15 s after
// a jump a rising hero is not grounded, or the same ground would allow a second jump at once.
void HeroController::checkGround() {
    PhysicsWorld* w = PhysicsWorld::current();
    bool was = grounded_;
    float vy = body_->velocity().y;
    const float lift = 0.1f;  // start the ray inside the capsule's foot
    RaycastHit hit;
    bool near = w && w->raycast(object().position() + Vec3{0, lift, 0}, {0, -1, 0}, lift + groundCheckDistance, &hit,
                                &object());
    // Right after take-off the feet are still near the ground.
    grounded_ = near && (sinceJump_ > kJumpBuffer || vy <= 0);
    // Keeps the fastest fall of the whole time in the air, since contact may already have slowed
    // the body when the landing is noticed.
    if (!grounded_) fallSpeed_ = std::max(fallSpeed_, -vy);
    // Dust grows with the fall: 8 m/s gives int(9.6) = 9 puffs, held between 6 and 16.
    if (grounded_ && !was) {
        // A hard landing kicks up dust round the feet, more the harder it was.
        if (fallSpeed_ > kDustFall)
            particles::emit(Puff::Dust, hit.point + Vec3{0, 0.1f, 0}, std::clamp(int(fallSpeed_ * 1.2f), 6, 16));
        onLanded.emit(fallSpeed_);
        fallSpeed_ = 0;
    }
}

bool HeroController::tryJump() {
    if (!grounded_ || crouching_ || mode_ != MoveMode::Walk) return false;
    Vec3 v = body_->velocity();
    // Adds only the difference, so take-off is at jumpSpeed whatever the vertical speed was: at -1
    // m/s and jumpSpeed 6 it adds 7. Returning false instead leaves the request pending until its
    // wait runs out.
    body_->addForce({0, jumpSpeed - v.y, 0}, ForceMode::VelocityChange);
    grounded_ = false;
    return true;
}

void HeroController::moveStep(float) {
    Vec3 v = body_->velocity();
    float speed = dead() ? 0 : crouching_ ? crouchSpeed : sprinting_ ? sprintSpeed : walkSpeed;
    Vec3 want = wish_ * speed;
    if (mode_ == MoveMode::Custom && !dead()) {
        // Game code moves the body.
    } else if (grounded_ || dead()) {
        body_->setVelocity({want.x, v.y, want.z});
    } else {
        Vec3 h{v.x, 0, v.z};
        // Closes a share of the gap each step: from rest toward 8 m/s at 0.3 it reaches 2.4, then
        // 4.08.
        h = lerp(h, want, airControl);
        body_->setVelocity({h.x, v.y, h.z});
    }
    if (wish_.length() > 0.1f && !dead()) {
        Quat now = object().rotation();
        Quat target = Quat::lookRotation({wish_.x, 0, wish_.z});
        // A quaternion and its negative are the same rotation, so the absolute value gives the
        // shorter turn. The cap at 1 keeps rounding from pushing acos out of its domain.
        float d = std::abs(now.x * target.x + now.y * target.y + now.z * target.z + now.w * target.w);
        float angle = 2 * std::acos(std::min(1.0f, d));
        float stepAngle = turnSpeed * kDegToRad * Engine::kFixedDeltaTime;
        // The last bit of a turn snaps to the target, which also avoids dividing by a zero angle.
        object().setRotation(angle <= stepAngle ? target : Quat::slerp(now, target, stepAngle / angle).normalized());
    }
}

EnemyAI* HeroController::nearestEnemy(const SceneObject& from, float range, float coneDegrees) {
    const Vec3 at = from.position();
    Vec3 fwd = from.forward();
    fwd.y = 0;
    fwd = fwd.length() > 1e-4f ? fwd.normalized() : Vec3{0, 0, 1};
    // No cosine is below -1, so -2 lets every direction through, even straight behind with
    // rounding.
    const float cosHalf = coneDegrees >= 360 ? -2.0f : std::cos(coneDegrees * 0.5f * kDegToRad);
    EnemyAI* nearest = nullptr;
    float best = range;
    for (CharacterBase* c : CharacterBase::all()) {
        auto* enemy = componentAs<EnemyAI>(c);
        if (!enemy || enemy->dead()) continue;
        Vec3 to = enemy->object().position() - at;
        to.y = 0;
        const float d = to.length();
        // An enemy exactly at `range` is left out, and of two at the same distance the first in
        // the list wins.
        if (d >= best) continue;
        if (d > 1e-3f && dot(to / d, fwd) < cosHalf) continue;
        best = d;
        nearest = enemy;
    }
    return nearest;
}

bool HeroController::turnToEnemyAhead(float range) {
    EnemyAI* enemy = nearestEnemy(object(), range, attackAngle);
    if (!enemy) return false;
    Vec3 to = enemy->object().position() - object().position();
    to.y = 0;
    if (to.length() > 1e-3f) object().setRotation(Quat::lookRotation(to));
    return true;
}

// The ray runs from 1 m above the feet to 3 m below. With no ground found the position stays.
// Setting grounded_ here means the next check sees no landing, so onLanded is not sent for the
// placement.
void HeroController::settleOnGround() {
    PhysicsWorld* w = PhysicsWorld::current();
    RaycastHit hit;
    const Vec3 at = object().position();
    if (w && w->raycast(at + Vec3{0, 1, 0}, {0, -1, 0}, 4, &hit, &object())) object().setPosition({at.x, hit.point.y, at.z});
    if (body_) body_->setVelocity({});  // the body takes the moved object's place before the next step
    grounded_ = true;
    fallSpeed_ = 0;
    sinceJump_ = 1e9f;
}

void HeroController::attack() {
    if (dead()) return;
    // One flag holds the request, so several presses during a cooldown give one blow.
    if (sinceAttack_ < attackCooldown) {
        // Kept, not lost: it lands the moment the cooldown ends (step()).
        blowQueued_ = true;
        return;
    }
    blowQueued_ = false;
    sinceAttack_ = 0;
    if (animator_ && animator_->hasState("Attack")) animator_->play("Attack", 0.05f);
    Vec3 at = object().position();
    if (aimAssist) {
        // On a phone a thumb cannot aim a punch: the blow turns to the nearest
        // living enemy within reach.
        if (EnemyAI* nearest = nearestEnemy(object(), attackRange * 1.25f, 360)) {
            Vec3 to = nearest->object().position() - at;
            to.y = 0;
            if (to.length() > 1e-3f) object().setRotation(Quat::lookRotation(to));
        }
    }
    // Read after the aim turn, so the cone below follows the new facing.
    Vec3 fwd = object().forward();
    fwd.y = 0;
    fwd = fwd.normalized();
    float cosHalf = std::cos(attackAngle * 0.5f * kDegToRad);
    auto targets = CharacterBase::all();  // damage may change the list
    bool landed = false;
    // Each living enemy in the cone takes the full damage, not just the one aimed at. An enemy on
    // the same spot has no direction and skips the angle test.
    for (CharacterBase* c : targets) {
        auto* enemy = componentAs<EnemyAI>(c);
        if (!enemy || enemy->dead()) continue;
        Vec3 to = enemy->object().position() - at;
        to.y = 0;
        float d = to.length();
        if (d > attackRange) continue;
        if (d > 1e-3f && dot(to / d, fwd) < cosHalf) continue;
        enemy->takeDamage(attackDamage, &object());
        // Sparks fly where the fist meets the armour, back towards the hero.
        particles::emit(Puff::Spark, enemy->object().position() + Vec3{0, 1.2f, 0} - to.normalized() * 0.4f, 10,
                        Vec3{0, 0.6f, 0} - to.normalized());
        landed = true;
    }
    // A blow that lands is felt: the camera gives a little. One that finds
    // nobody still swishes through the air, so the button never feels dead.
    if (landed) {
        FollowCamera::shake(0.1f, 0.2f);
        audio::Mixer::current().play(audio::findClip("hit"), 1.0f, false);
    } else {
        audio::Mixer::current().play(audio::findClip("swing"), 1.0f, false);
    }
    onAttack.emit();
}

void HeroController::setCrouch(bool on) {
    if (on == crouching_ || !capsule_) return;
    if (!on) {
        // Stand up only where there is room for the full height.
        PhysicsWorld* w = PhysicsWorld::current();
        if (w && w->raycast(object().position() + Vec3{0, crouchHeight, 0}, {0, 1, 0}, standHeight_ - crouchHeight, nullptr,
                            &object()))
            return;
    }
    crouching_ = on;
    capsule_->height = on ? crouchHeight : standHeight_;
    // Scales the centre with the height to keep the feet in place: height 2 with centre 1 becomes
    // height 1 with centre 0.5.
    capsule_->center.y = on ? standCenterY_ * crouchHeight / standHeight_ : standCenterY_;
    capsule_->refreshShape();
}

void HeroController::setMoveMode(MoveMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    if (mode == MoveMode::Custom) setCrouch(false);
}

void HeroController::setCapsuleShape(float radius, float height) {
    if (!capsule_) return;
    capsule_->radius = radius;
    // A capsule cannot be shorter than its two round ends: radius 0.6 raises a height of 1 to 1.2.
    capsule_->height = std::max(height, 2 * radius);
    capsuleChanged_ = true;
    capsule_->refreshShape();
}

// Acts only after setCapsuleShape(), so it does not undo a plain crouch. After a restore the hero
// counts as standing, and step() crouches it again if the button is still held.
void HeroController::restoreCapsule() {
    if (!capsule_ || !capsuleChanged_) return;
    capsule_->radius = standRadius_;
    capsule_->height = standHeight_;
    capsule_->center.y = standCenterY_;
    capsuleChanged_ = false;
    crouching_ = false;
    capsule_->refreshShape();
}

void HeroController::takeDamage(float amount, SceneObject* source) {
    // Noted before the base call, which may change dead(); hits on a dead hero or of no amount
    // stay silent.
    const bool alive = !dead() && amount > 0;
    CharacterBase::takeDamage(amount, source);
    if (alive && !dead()) audio::Mixer::current().play(audio::findClip("hurt"), 1.0f, false);
}

void HeroController::die() {
    CharacterBase::die();
    audio::Mixer::current().play(audio::findClip("hero_down"), 1.0f, false);
    // step() returns early for a dead hero and leaves sprinting_ alone, so it must be cleared here
    // or inputMagnitude() would keep its extra 0.5.
    wish_ = {};
    blowQueued_ = false;
    sprinting_ = false;
    if (animator_ && animator_->hasState("Die")) animator_->play("Die", 0.1f);
    heroDied().emit(object());
}

}  // namespace mecha
