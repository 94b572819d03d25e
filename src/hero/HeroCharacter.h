#pragma once
// The game's hero: the character package's third-person controller with the
// game's own rules added.
//
// Health pack: a pending 15 health (Increase_Health) goes to the first
// character that updates. The level scene starts the hero before its
// enemies, so in practice the hero takes it.
//
// Flight. The robot jumps; in the air the fly toggle ("X", or the on-screen
// fly button) takes off when it has more than flyStaminaMove stamina. In
// flight gravity is off, the stick steers it horizontally (FlyAirControl,
// every physics step) and the up and down inputs change its vertical speed,
// which is pulled back towards 0 (ControlFlyBehaviour, every frame): holding
// up settles at about flyUpDownForce / flyForceLerp m/s. Flying costs
// flyStaminaMove per second while moving or climbing, flyStaminaIdle while
// hovering, and stamina does not come back until 0.5 s after. Flight ends on
// the toggle, on touching the ground, or on empty stamina with a drain above
// 0. While flying the body is a ball of flyColliderRadius.
//
// On-screen state, every physics step: on the ground the fly buttons' images
// are off, the ground controls (mobile_inputs) show unless the mission is
// complete, and the to-car and power buttons can be pressed; in the air they
// cannot, the ground controls hide and the fly toggle's image is on; in
// flight the up and down images are on instead of the toggle's.
//
// Units: m/s, m/s per second, stamina points per second, game seconds.
#include "platform/character/HeroController.h"

namespace mecha {

class HeroCharacter : public HeroController {
public:
    // Flight settings.
    float flyForward = 12;        // horizontal flight speed factor
    float flyUpDownForce = 30;    // vertical speed change per second while up or down is held
    float flyForceLerp = 3;       // per second: how fast the vertical speed returns to 0
    float flyColliderRadius = 0.5f;  // metres: the capsule's radius and height while flying
    float flyStaminaIdle = 0;     // per second while hovering
    float flyStaminaMove = 10;    // per second while moving or climbing; take-off needs more than this

    // Flight state.
    bool isFlying = false;
    int flyUpDownChange = 0;      // +1 up, -1 down, 0 none

    // Flight inputs.
    InputBinding flyInput{"X", "X", "X"};
    InputBinding flyUpInput{"Space", "X", "X"};
    InputBinding flyDownInput{"LeftShift", "X", "X"};

    // On-screen objects.
    ObjectRef Fly_button;
    ObjectRef Fly_buttons_Up;
    ObjectRef Fly_buttons_Down;
    ObjectRef mobile_inputs;
    ObjectRef power1;
    ObjectRef power2;
    ObjectRef car_button;

    void fixedUpdate() override;
    void lateUpdate() override;
    void onDisable() override;

    // Also lands a flight and shows the ground's buttons at once.
    void settleOnGround() override;

    void FlyInput();
    void Fly();
    void ChangeFlyDirection(int direction) { flyUpDownChange = direction; }
    void ControlFlyBehaviour(float dt);
    void FlyAirControl(float dt);

    static void describe(Fields<HeroCharacter>& f) {
        HeroController::describe(f);
        f.field("flyForward", &HeroCharacter::flyForward)
            .field("flyUpDownForce", &HeroCharacter::flyUpDownForce)
            .field("flyForceLerp", &HeroCharacter::flyForceLerp)
            .field("flyColliderRadius", &HeroCharacter::flyColliderRadius)
            .field("flyStaminaIdle", &HeroCharacter::flyStaminaIdle)
            .field("flyStaminaMove", &HeroCharacter::flyStaminaMove)
            .field("flyInput", &HeroCharacter::flyInput)
            .field("flyUpInput", &HeroCharacter::flyUpInput)
            .field("flyDownInput", &HeroCharacter::flyDownInput)
            .field("Fly_button", &HeroCharacter::Fly_button)
            .field("Fly_buttons_Up", &HeroCharacter::Fly_buttons_Up)
            .field("Fly_buttons_Down", &HeroCharacter::Fly_buttons_Down)
            .field("mobile_inputs", &HeroCharacter::mobile_inputs)
            .field("power1", &HeroCharacter::power1)
            .field("power2", &HeroCharacter::power2)
            .field("car_button", &HeroCharacter::car_button);
    }

protected:
    void step(float dt) override;
    void moveStep(float dt) override;
    void die() override;
    // Not behind the level's briefing or a story: the robot waits there with everyone else.
    bool listens() const override;
    // In the air the fly toggle's press is not also a blow (on a pad X is both).
    bool pressIsBlow() const override;

private:
    void land();
    void flyStamina(float dt);
    void flyCapsule();
    void onScreenState();
    float moveRate() const;  // the drain rate that flying now costs
};

}  // namespace mecha
