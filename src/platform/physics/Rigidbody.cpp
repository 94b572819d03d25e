/*
 * Turns the solid colliders of one object into a single Bullet body and keeps its pose in step
 * with the object's. rebuild() makes a fresh body and compound shape, then applySettings() hands
 * over the public fields. Around a physics step, syncIn() carries field and transform changes into
 * Bullet and syncOut() writes the simulated pose back. Both compare against or refresh syncedPos_
 * and syncedRot_, which is how a move by game code is told apart from one by the simulation.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace mecha {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (world_) removeFromWorld();
}

void Rigidbody::onEnable() {
    // Set first, because rebuild() returns at once while this is false.
    live_ = true;
    // Colliders listed before us on the object are already registered and wait
    // for a body; the ones after join through rebuild() when they enable.
    if (PhysicsWorld* w = PhysicsWorld::current()) {
        for (Collider* c : object().getAll<Collider>())
            if (c->world_ && !c->isTrigger && !c->body_) {
                w->remove(*c);
                w->add(*c);  // comes back as part of this body
            }
        rebuild();
    }
}

void Rigidbody::onDisable() {
    live_ = false;
    if (!world_) return;
    // Must come before removeFromWorld(), which clears world_.
    if (primary_) world_->endOverlaps(primary_);
    removeFromWorld();
}

// Teardown runs from user to used: Bullet's world points at the body and the body points at the
// compound, so neither may be freed while still referred to.
void Rigidbody::removeFromWorld() {
    if (body_ && world_) world_->bullet().removeRigidBody(body_.get());
    if (world_) world_->remove(*this);
    body_.reset();
    compound_.reset();
    world_ = nullptr;
}

void Rigidbody::rebuild() {
    PhysicsWorld* w = PhysicsWorld::current();
    if (!w || !live_) return;
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    if (body_) {
        linear = body_->getLinearVelocity();
        angular = body_->getAngularVelocity();
        w->bullet().removeRigidBody(body_.get());
    }
    Collider* oldPrimary = primary_;
    primary_ = nullptr;
    auto compound = std::make_unique<btCompoundShape>(false);
    Vec3 s = object().lossyScale();
    for (Collider* c : object().getAll<Collider>()) {
        if (c->body_ != this || !c->shape()) continue;
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(mecha::scale(c->center, s))), c->shape());
        if (!primary_) primary_ = c;
    }
    // If the same collider stays primary, its overlaps carry on across the rebuild without an
    // exit.
    if (oldPrimary && oldPrimary != primary_) w->endOverlaps(oldPrimary);
    if (!primary_) {
        if (!placeholder_) placeholder_ = std::make_unique<btSphereShape>(0.05f);
        compound->addChildShape(btTransform::getIdentity(), placeholder_.get());
    }
    // Mass and zero inertia are provisional; applySettings(true) below sets the real ones.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), btVector3(0, 0, 0));
    auto body = std::make_unique<btRigidBody>(info);
    compound_ = std::move(compound);  // after the new body took it: the old body still pointed at the old one
    body_ = std::move(body);
    body_->setUserPointer(primary_);
    syncedPos_ = object().position();
    syncedRot_ = object().rotation();
    btTransform t = toBt(syncedPos_, syncedRot_);
    body_->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms, so a
    // new body must start with them equal.
    body_->setInterpolationWorldTransform(t);
    world_ = w;
    w->add(*this);
    applySettings(true);
    // The new body starts at rest, so the saved speeds go in last; on a first build they are zero.
    body_->setLinearVelocity(linear);
    body_->setAngularVelocity(angular);
}

void Rigidbody::applySettings(bool force) {
    if (!body_ || !world_) return;
    bool kinematicChanged = force || appliedKinematic_ != isKinematic;
    if (!kinematicChanged && appliedGravity_ == useGravity && appliedFreeze_ == freezeRotation &&
        appliedMass_ == mass && appliedDrag_ == drag && appliedAngularDrag_ == angularDrag && appliedFriction_ == friction)
        return;
    auto& bw = world_->bullet();
    // Out and back in: the world sorts bodies into static, kinematic and
    // dynamic when they are added, and the filter group follows the kind.
    if (body_->getBroadphaseHandle()) bw.removeRigidBody(body_.get());
    int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (isKinematic) {
        body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body_->setMassProps(0, btVector3(0, 0, 0));
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        // Bullet takes mass 0 as immovable, so a mass of 0 or less becomes 0.0001 kg and the body
        // stays dynamic.
        float m = mass > 1e-4f ? mass : 1e-4f;
        compound_->calculateLocalInertia(m, inertia);
        body_->setMassProps(m, inertia);
        // Only a forced change undoes DISABLE_DEACTIVATION; without it a body that was once
        // kinematic could never sleep again.
        if (kinematicChanged) body_->forceActivationState(ACTIVE_TAG);
    }
    body_->setAngularFactor(freezeRotation ? 0.0f : 1.0f);
    // A zero angular factor blocks new torque but leaves existing spin, which has to be cleared.
    if (freezeRotation) body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setDamping(drag, angularDrag);
    body_->setFriction(friction);
    body_->updateInertiaTensor();
    int group = isKinematic ? PhysicsWorld::kKinematic : PhysicsWorld::kDynamic;
    bw.addRigidBody(body_.get(), group, PhysicsWorld::maskOf(group));
    // After adding: the world gives every dynamic body its own gravity then.
    if (useGravity && !isKinematic) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(bw.getGravity());
    } else {
        // The flag also keeps later changes of the world's gravity from reaching this body.
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    body_->activate(true);
    appliedKinematic_ = isKinematic;
    appliedGravity_ = useGravity;
    appliedFreeze_ = freezeRotation;
    appliedMass_ = mass;
    appliedDrag_ = drag;
    appliedAngularDrag_ = angularDrag;
    appliedFriction_ = friction;
}

void Rigidbody::syncIn() {
    applySettings();
    Vec3 p = object().position();
    Quat r = object().rotation();
    if (p == syncedPos_ && r == syncedRot_) return;
    btTransform t = toBt(p, r);
    body_->setWorldTransform(t);
    // A kinematic body keeps its old interpolation transform, so Bullet sees motion: 0.1 m in a
    // 0.02 s step becomes 5 m/s, which pushes dynamic bodies.
    if (!isKinematic) {
        // Game code moved a dynamic body: a teleport, not a sweep.
        body_->setInterpolationWorldTransform(t);
        body_->activate(true);
    }
    syncedPos_ = p;
    syncedRot_ = r;
}

void Rigidbody::syncOut() {
    // A sleeping body's pose does not change, so the object already matches it.
    if (isKinematic || !body_->isActive()) return;
    const btTransform& t = body_->getWorldTransform();
    object().setPosition(fromBt(t.getOrigin()));
    object().setRotation(fromBt(t.getRotation()).normalized());
    // Read back from the object, since its result may differ in the last bits from what was set;
    // the exact comparison in syncIn() would take that for a teleport.
    syncedPos_ = object().position();
    syncedRot_ = object().rotation();
}

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
    if (!body_ || isKinematic) return;
    body_->activate(true);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(toBt(f)); break;
        case ForceMode::Acceleration: body_->applyCentralForce(toBt(f * mass)); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(toBt(f)); break;
        case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + toBt(f)); break;
    }
}

Vec3 Rigidbody::velocity() const { return body_ ? fromBt(body_->getLinearVelocity()) : Vec3{}; }

void Rigidbody::setVelocity(Vec3 v) {
    if (!body_ || isKinematic) return;
    body_->setLinearVelocity(toBt(v));
    // Zero does not wake the body, so code that keeps writing zero lets it sleep.
    if (v != Vec3{}) body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? fromBt(body_->getAngularVelocity()) : Vec3{}; }

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (!body_ || isKinematic) return;
    body_->setAngularVelocity(toBt(w));
    if (w != Vec3{}) body_->activate(true);
}

}  // namespace mecha
