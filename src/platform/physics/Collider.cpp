#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace mecha {

Collider::Collider() = default;

Collider::~Collider() {
    // Normally onDisable has detached us already; this covers a world that
    // outlives an object freed without its hooks.
    if (world_) world_->remove(*this, false);
}

void Collider::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->add(*this);
}

void Collider::onDisable() {
    if (world_) world_->remove(*this);
}

void Collider::buildShape() { shape_ = makeShape(object().lossyScale()); }

void Collider::refreshShape() {
    if (world_) world_->refresh(*this);
}

Vec3 Collider::worldCenter() const { return object().transformPoint(center); }

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 s) const {
    Vec3 half = mecha::scale(size, s) * 0.5f;
    return std::make_unique<btBoxShape>(btVector3(std::abs(half.x), std::abs(half.y), std::abs(half.z)));
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 s) const {
    float k = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return std::make_unique<btSphereShape>(radius * k);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 s) const {
    float r = radius * std::max(std::abs(s.x), std::abs(s.z));
    float h = height * std::abs(s.y);
    // Bullet's capsule height is the cylinder part between the cap centres.
    float cylinder = std::max(0.0f, h - 2 * r);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace mecha
