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
// Further moves are for game code. It can switch the movement mode to Custom
// (the controller then leaves the body's velocity and gravity to it, and does
// not jump, crouch or steer in the air; it still checks the ground, turns the
// hero toward where it goes and reads the controls), change the capsule and
// put it back, hold stamina recovery, read its own inputs through an input
// map (Controls.h InputBinding), override tryJump() and moveStep(), listen
// to onJumped / onLanded, and shut the controls out for a while (listens()
// false: a briefing, a cut-scene; the hero then stands as if nothing were held). The Animator gets the booleans Grounded, Moving,
// Sprinting, Crouching and Special each frame, and the states "Attack" and
// "Die" are played by name when they exist.
#include <algorithm>

#include "platform/character/CharacterBase.h"
#include "platform/character/Controls.h"

namespace mecha {

class Animator;
class CapsuleCollider;
class EnemyAI;
class Rigidbody;

// An input map entry in scene data: {"keyboard": "X", "gamepad": "X", "onScreen": "Fly"}.
template <> struct FieldCodec<InputBinding> {
    static ValueSetter<InputBinding> compile(const nlohmann::json& v, CompileContext& c);
    static nlohmann::json write(const InputBinding& b);
};

class HeroController : public CharacterBase {
public:
    ObjectRef camera;                  // movement is relative to its heading; none: world axes
    float walkSpeed = 4;
    float sprintSpeed = 8;
    float crouchSpeed = 2;
    float jumpSpeed = 6;               // m/s straight up at take-off
    float turnSpeed = 1080;            // deg/s: right round in 1/6 s, so a flick of the stick is obeyed at once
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
    float attackCooldown = 0.5f;       // seconds; a press during it is kept and lands when it ends
    bool aimAssist = true;             // a blow turns to the nearest enemy within 1.25 × attackRange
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
    Vec3 moveDirection() const { return wish_; }  // world, length <= 1
    // The stick's push, 0 to 1, raised by 0.5 while sprinting.
    float inputMagnitude() const { return wish_.length() + (sprinting_ ? 0.5f : 0.0f); }
    // The stick's sideways part, -1 left to 1 right.
    float sidewaysInput() const { return side_; }
    Rigidbody* body() const { return body_; }
    CapsuleCollider* capsule() const { return capsule_; }
    Animator* animator() const { return animator_; }

    // Who moves the body: the controller (Walk) or game code (Custom).
    enum class MoveMode { Walk, Custom };
    MoveMode moveMode() const { return mode_; }
    void setMoveMode(MoveMode mode);

    // Capsule changes (metres; the centre stays unless given). restoreCapsule()
    // puts back the shape the scene gave: radius, height and centre.
    void setCapsuleShape(float radius, float height);
    void restoreCapsule();
    bool capsuleChanged() const { return capsuleChanged_; }

    // No stamina comes back for this many seconds from now (the longer of
    // this and a wait already running).
    void delayStaminaRecovery(float seconds) { staminaWait_ = std::max(staminaWait_, seconds); }

    // Operations (the controls call these too).
    void jump() {
        jumpQueued_ = true;
        jumpWait_ = 0;
    }
    void attack();
    void setCrouch(bool on);

    // The nearest living enemy within `range` metres (on the ground plane) of
    // `from` and within `coneDegrees` (the whole cone) of its facing; 360: any
    // way. Null when there is none.
    static EnemyAI* nearestEnemy(const SceneObject& from, float range, float coneDegrees);
    // Turns the hero to the nearest enemy ahead (within attackAngle of its
    // facing, up to `range` metres), as a blow turns to the enemy in reach:
    // powers and throws aim this way. False when there is none.
    bool turnToEnemyAhead(float range);
    // Puts the hero's feet on the ground under it (within 3 m) at once, still,
    // and grounded: for game code that places the hero (an unfold).
    virtual void settleOnGround();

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
            .field("aimAssist", member<T>(&HeroController::aimAssist))
            .field("specialMove", member<T>(&HeroController::specialMove))
            .action("Jump", member<T>(&HeroController::jump))
            .action("Attack", member<T>(&HeroController::attack));
    }

    // A blow taken is heard: a clang on the robot's plates.
    void takeDamage(float amount, SceneObject* source = nullptr) override;

protected:
    void step(float dt) override;
    void die() override;
    // Whether the player's controls reach the hero now.
    virtual bool listens() const { return true; }
    // Whether this frame's attack press is a blow; false: another input of the
    // same button has it (the default: always a blow).
    virtual bool pressIsBlow() const { return true; }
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
    float side_ = 0;
    MoveMode mode_ = MoveMode::Walk;
    bool grounded_ = false, sprinting_ = false, crouching_ = false, capsuleChanged_ = false;
    bool jumpQueued_ = false, exhausted_ = false, blowQueued_ = false;
    float staminaWait_ = 0, sinceAttack_ = 1e9f;
    float standHeight_ = 2, standCenterY_ = 1, standRadius_ = 0.5f;
    float fallSpeed_ = 0;
    static constexpr float kJumpBuffer = 0.15f;  // seconds
    static constexpr float kDustFall = 4.0f;     // m/s of fall that lands in a puff of dust
    float jumpWait_ = 0, sinceJump_ = 1e9f;
};

}  // namespace mecha
