#pragma once
// The hero's third-person controller. Needs on its object: a Rigidbody (it
// sets freezeRotation), a CapsuleCollider standing on the object's origin
// (centre y = height / 2) and, optionally, an Animator.
//
// Per frame it reads the controls (movement relative to the camera's heading,
// jump, sprint, crouch, special, attack) and spends or recovers stamina; per
// physics step it checks the ground, sets the body's velocity and turns the
// hero toward where it goes. Speeds in m/s, times in game seconds, angles in
// degrees, stamina in points.
//
// Flight and other moves are for game code: it can override tryJump() and
// moveStep(), switch flying on (no gravity, up/down from Jump/Crouch held) and
// listen to onJumped / onLanded. The Animator gets the booleans Grounded,
// Moving, Sprinting, Crouching, IsFlying and Special each frame, and the states
// "Attack" and "Die" are played by name when they exist.
#include "platform/character/CharacterBase.h"
#include "platform/character/Controls.h"

namespace mecha {

class Animator;
class CapsuleCollider;
class Rigidbody;

class HeroController : public CharacterBase {
public:
    ObjectRef camera;                  // movement is relative to its heading; none: world axes
    float walkSpeed = 4;
    float sprintSpeed = 8;
    float crouchSpeed = 2;
    float flySpeed = 10;
    float jumpSpeed = 6;               // m/s straight up at take-off
    float turnSpeed = 720;             // deg/s
    float airControl = 0.3f;           // share of the wanted velocity reached per step in the air
    float maxStamina = 100;
    float stamina = 100;
    float staminaDrain = 25;           // points per second while sprinting
    float staminaRecovery = 20;        // points per second
    float staminaRecoveryDelay = 1;    // seconds after the sprint ends
    float groundCheckDistance = 0.15f; // metres below the feet that still count as ground
    float crouchHeight = 1.0f;         // capsule height while crouching (metres)
    float attackRange = 2.0f;          // metres
    float attackAngle = 90;            // degrees, the whole cone in front
    float attackDamage = 25;
    float attackCooldown = 0.5f;       // seconds
    bool specialMove = false;          // toggled by Special; game code gives it meaning

    // Whose controls; null: the installed ones (controls()).
    ControlSource* controlSource = nullptr;

    void awake() override;
    void fixedUpdate() override;

    // State.
    bool grounded() const { return grounded_; }
    Vec3 velocity() const;
    bool sprinting() const { return sprinting_; }
    bool crouching() const { return crouching_; }
    bool flying() const { return flying_; }
    Vec3 moveDirection() const { return wish_; }  // world, length <= 1
    Rigidbody* body() const { return body_; }

    // Operations (the controls call these too).
    void jump() {
        jumpQueued_ = true;
        jumpWait_ = 0;
    }
    void attack();
    void setCrouch(bool on);
    void setFlying(bool on);

    Event<> onJumped;
    Event<float> onLanded;                 // downward speed at touch-down, m/s
    Event<> onAttack;
    static ProcessEvent<SceneObject&>& heroDied();  // any hero's death, with its object

    // A template so that game subclasses describe the same fields by the same names.
    template <class T = HeroController>
    static void describe(Fields<T>& f) {
        describeCommon(f);
        f.field("camera", member<T>(&HeroController::camera))
            .field("walkSpeed", member<T>(&HeroController::walkSpeed))
            .field("sprintSpeed", member<T>(&HeroController::sprintSpeed))
            .field("crouchSpeed", member<T>(&HeroController::crouchSpeed))
            .field("flySpeed", member<T>(&HeroController::flySpeed))
            .field("jumpSpeed", member<T>(&HeroController::jumpSpeed))
            .field("turnSpeed", member<T>(&HeroController::turnSpeed))
            .field("airControl", member<T>(&HeroController::airControl))
            .field("maxStamina", member<T>(&HeroController::maxStamina))
            .field("stamina", member<T>(&HeroController::stamina))
            .field("staminaDrain", member<T>(&HeroController::staminaDrain))
            .field("staminaRecovery", member<T>(&HeroController::staminaRecovery))
            .field("staminaRecoveryDelay", member<T>(&HeroController::staminaRecoveryDelay))
            .field("groundCheckDistance", member<T>(&HeroController::groundCheckDistance))
            .field("crouchHeight", member<T>(&HeroController::crouchHeight))
            .field("attackRange", member<T>(&HeroController::attackRange))
            .field("attackAngle", member<T>(&HeroController::attackAngle))
            .field("attackDamage", member<T>(&HeroController::attackDamage))
            .field("attackCooldown", member<T>(&HeroController::attackCooldown))
            .field("specialMove", member<T>(&HeroController::specialMove))
            .action("Jump", member<T>(&HeroController::jump))
            .action("Attack", member<T>(&HeroController::attack));
    }

protected:
    void step(float dt) override;
    void die() override;
    // A jump was asked for: the default leaves the ground when standing on it.
    // Returns whether the request was used.
    virtual bool tryJump();
    // Sets the body's velocity for this physics step from wish_.
    virtual void moveStep(float dt);
    void checkGround();

    Rigidbody* body_ = nullptr;
    CapsuleCollider* capsule_ = nullptr;
    Animator* animator_ = nullptr;
    PressTracker presses_;
    Vec3 wish_{};
    float vertical_ = 0;  // flight: -1 down .. 1 up
    bool grounded_ = false, sprinting_ = false, crouching_ = false, flying_ = false;
    bool jumpQueued_ = false, exhausted_ = false;
    float sinceSprint_ = 1e9f, sinceAttack_ = 1e9f;
    float standHeight_ = 2, standCenterY_ = 1;
    float fallSpeed_ = 0;
    static constexpr float kJumpBuffer = 0.15f;  // seconds
    float jumpWait_ = 0, sinceJump_ = 1e9f;
};

}  // namespace mecha
