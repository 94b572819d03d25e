#include "platform/character/CarController.h"

#include <algorithm>

#include "platform/anim/Particles.h"
#include "platform/physics/Collider.h"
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
    // A skid (sliding fast, or braking hard at speed) raises dust behind the rear wheels.
    const float slide = side.length();
    if ((slide > kSkidSlide || (brake_ > 0.5f && along > kSkidSlide * 2)) && ++skidStep_ % 3 == 0) {
        const Vec3 rear = object().position() - fwd * 1.6f + Vec3{0, 0.15f, 0};
        particles::emit(Puff::Dust, rear, 2, Vec3{0, 0.3f, 0} - fwd);
    }
    body_->addForce(side * -std::min(1.0f, grip * dt), ForceMode::VelocityChange);
    // Turning needs rolling; backwards it turns the other way, as a car does.
    float roll = std::clamp(along / 5.0f, -1.0f, 1.0f);
    Vec3 w0 = body_->angularVelocity();
    body_->setAngularVelocity({w0.x, steer_ * roll * turnRate * kDegToRad, w0.z});
    stepUp(fwd, along);
}

// Wheels roll up a kerb that a box would stop against. Just past the bumper on
// the side the car is going, a ray from stepHeight above the underside looks
// down; ground found there higher than the underside but within stepHeight,
// and nothing in the way above it, means a step: the car is lifted onto it
// before the physics step, keeping its speed.
void CarController::stepUp(Vec3 fwd, float along) {
    auto* box = object().get<BoxCollider>();
    PhysicsWorld* w = PhysicsWorld::current();
    if (!box || !w || stepHeight <= 0) return;
    float going = throttle_ > 0 ? 1.0f : along < -0.1f || (brake_ > 0 && along < 0.5f) ? -1.0f : along > 0.1f ? 1.0f : 0;
    if (going == 0) return;
    const float dt = Engine::kFixedDeltaTime;
    Vec3 dir = fwd * going;
    Vec3 s = box->size;
    Vec3 pos = object().position();
    float underside = pos.y + box->center.y - s.y * 0.5f;
    float halfLength = s.z * 0.5f + going * box->center.z;
    float ahead = halfLength + 0.05f + std::abs(along) * dt * 1.5f;
    Vec3 centre{pos.x, 0, pos.z};
    // Something higher than a step ahead is a wall: leave it to the collision.
    Vec3 high = centre + Vec3{0, underside + stepHeight + 0.05f, 0};
    if (w->raycast(high, dir, ahead, nullptr, &object())) return;
    // Probe at the two front corners, so a kerb met at an angle counts too.
    Vec3 right = Vec3{dir.z, 0, -dir.x} * (s.x * 0.45f);
    float rise = 0;
    for (float side : {-1.0f, 1.0f}) {
        Vec3 from = high + dir * ahead + right * side;
        RaycastHit hit;
        if (!w->raycast(from, {0, -1, 0}, stepHeight + 0.05f, &hit, &object())) continue;
        if (hit.normal.y < 0.7f) continue;  // a slope or a wall's edge, not a step's top
        rise = std::max(rise, hit.point.y - underside);
    }
    if (rise <= 0.02f || rise > stepHeight) return;
    object().setPosition(pos + Vec3{0, rise + 0.01f, 0});
}

}  // namespace mecha
