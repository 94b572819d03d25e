#pragma once
// A drivable car: a dynamic Rigidbody (with a BoxCollider) pushed along its
// heading. Accelerate and Brake from the controls (held buttons, keys or the
// on-screen pedals), steering from the move stick's x or SteerLeft/Right.
// Braking while stopped reverses. Only a car whose `driven` is set reads the
// controls; anything can drive it through setPedals(). It has no grip in the
// air, so a thrown car tumbles freely. Kerbs and steps up to stepHeight are
// climbed without a stop: a box body would meet them with its flat front.
//
// Units: m/s, m/s², degrees per second, game seconds.
#include "platform/character/Controls.h"
#include "platform/scene/Registry.h"

namespace mecha {

class Rigidbody;

class CarController final : public Component {
public:
    float acceleration = 10;       // m/s² at full throttle
    float brakeDeceleration = 18;  // m/s²
    float maxSpeed = 25;           // m/s forward
    float reverseSpeed = 6;        // m/s
    float turnRate = 90;           // deg/s at full lock once rolling at 5 m/s or more
    float grip = 10;               // per second: how fast sideways sliding is killed
    float stepHeight = 0.32f;      // metres: the highest kerb or step it rolls up
    bool driven = false;           // reads the controls
    ControlSource* controlSource = nullptr;  // null: controls()

    void awake() override;
    void update() override;
    void fixedUpdate() override;

    // throttle, brake [0, 1]; steer [-1 left, 1 right]. Kept until changed;
    // the controls overwrite them each frame while driven.
    void setPedals(float throttle, float brake, float steer);
    float speed() const;  // m/s along the heading, negative backwards
    bool grounded() const { return grounded_; }

    static void describe(Fields<CarController>& f) {
        f.field("acceleration", &CarController::acceleration)
            .field("brakeDeceleration", &CarController::brakeDeceleration)
            .field("maxSpeed", &CarController::maxSpeed)
            .field("reverseSpeed", &CarController::reverseSpeed)
            .field("turnRate", &CarController::turnRate)
            .field("grip", &CarController::grip)
            .field("stepHeight", &CarController::stepHeight)
            .field("driven", &CarController::driven);
    }

private:
    static constexpr float kSkidSlide = 4.0f;  // m/s sideways that raises dust
    int skidStep_ = 0;
    void stepUp(Vec3 fwd, float along);
    Rigidbody* body_ = nullptr;
    float throttle_ = 0, brake_ = 0, steer_ = 0;
    bool grounded_ = false;
};

}  // namespace mecha
