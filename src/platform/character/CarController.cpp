#include "platform/character/CarController.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace mecha {

void CarController::awake() { body_ = object().get<Rigidbody>(); }

void CarController::setPedals(float throttle, float brake, float steer) {
    throttle_ = std::clamp(throttle, 0.0f, 1.0f);
    brake_ = std::clamp(brake, 0.0f, 1.0f);
    steer_ = std::clamp(steer, -1.0f, 1.0f);
}

void CarController::update() {
    if (!driven) return;
    const ControlSource& in = controlSource ? *controlSource : controls();
    float steer = in.move().x;
    if (in.held(Control::SteerLeft)) steer -= 1;
    if (in.held(Control::SteerRight)) steer += 1;
    setPedals(in.held(Control::Accelerate) ? 1.0f : std::max(0.0f, in.move().y),
              in.held(Control::Brake) ? 1.0f : std::max(0.0f, -in.move().y), steer);
}

float CarController::speed() const {
    if (!body_) return 0;
    Vec3 fwd = object().forward();
    return dot(body_->velocity(), fwd);
}

void CarController::fixedUpdate() {
    if (!body_ || body_->isKinematic) return;
    PhysicsWorld* w = PhysicsWorld::current();
    grounded_ = w && w->raycast(object().position() + object().up() * 0.2f, -object().up(), 0.8f, nullptr, &object());
    if (!grounded_) return;
    const float dt = Engine::kFixedDeltaTime;
    Vec3 fwd = object().forward();
    fwd.y = 0;
    fwd = fwd.normalized();
    Vec3 v = body_->velocity();
    float along = dot(v, fwd);
    if (throttle_ > 0 && along < maxSpeed) body_->addForce(fwd * (acceleration * throttle_), ForceMode::Acceleration);
    if (brake_ > 0) {
        if (along > 0.5f)
            body_->addForce(fwd * (-brakeDeceleration * brake_), ForceMode::Acceleration);
        else if (along > -reverseSpeed)
            body_->addForce(fwd * (-acceleration * 0.5f * brake_), ForceMode::Acceleration);
    }
    // Sideways slide dies off: tyres, not ice.
    Vec3 side = Vec3{v.x, 0, v.z} - fwd * along;
    body_->addForce(side * -std::min(1.0f, grip * dt), ForceMode::VelocityChange);
    // Turning needs rolling; backwards it turns the other way, as a car does.
    float roll = std::clamp(along / 5.0f, -1.0f, 1.0f);
    Vec3 w0 = body_->angularVelocity();
    body_->setAngularVelocity({w0.x, steer_ * roll * turnRate * kDegToRad, w0.z});
}

}  // namespace mecha
