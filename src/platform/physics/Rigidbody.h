#pragma once
// A rigid body made of the solid colliders on the same object. Dynamic bodies
// drive their object's transform; kinematic bodies follow it (move the object,
// the body goes along and pushes dynamic ones).
//
// Units: kilograms, metres, seconds of game time, newtons. Fields may be changed
// at run time: isKinematic, useGravity, mass, drag, friction and freezeRotation
// are read again before every physics step.
#include <memory>

#include "platform/scene/Registry.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace mecha {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, spread over the next physics step (mass matters)
    Acceleration,    // m/s², spread over the next physics step (mass ignored)
    Impulse,         // newton-seconds, changes velocity at once (mass matters)
    VelocityChange,  // m/s, changes velocity at once (mass ignored)
};

class Rigidbody final : public Component {
public:
    float mass = 1;              // kg, > 0
    bool isKinematic = false;
    bool useGravity = true;
    bool freezeRotation = false; // characters stay upright
    float drag = 0;              // linear damping, fraction of velocity lost per second [0, 1]
    float angularDrag = 0.05f;
    float friction = 0.5f;       // multiplied with the other surface's

    Rigidbody();
    ~Rigidbody() override;
    void onEnable() override;
    void onDisable() override;

    // Ignored on kinematic bodies and while the body is not in the world.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(Vec3 w);
    void setKinematic(bool kinematic) { isKinematic = kinematic; applySettings(); }
    void setUseGravity(bool on) { useGravity = on; applySettings(); }
    bool inWorld() const { return world_ != nullptr; }
    // The collider that stands for this body in trigger reports and raycasts.
    Collider* primaryCollider() const { return primary_; }

    static void describe(Fields<Rigidbody>& f) {
        f.field("mass", &Rigidbody::mass)
            .field("isKinematic", &Rigidbody::isKinematic)
            .field("useGravity", &Rigidbody::useGravity)
            .field("freezeRotation", &Rigidbody::freezeRotation)
            .field("drag", &Rigidbody::drag)
            .field("angularDrag", &Rigidbody::angularDrag)
            .field("friction", &Rigidbody::friction);
    }

private:
    friend class PhysicsWorld;
    friend class Collider;
    // Builds (or rebuilds, after a collider came or went) the body and puts it in the world.
    void rebuild();
    void removeFromWorld();
    void applySettings(bool force = false);
    // Before the step: kinematic bodies and moved (teleported) dynamic ones take
    // the object's transform. After the step: dynamic bodies write it back.
    void syncIn();
    void syncOut();

    PhysicsWorld* world_ = nullptr;
    bool live_ = false;  // onEnable ran and onDisable has not
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> placeholder_;  // stands in while the body has no collider
    Collider* primary_ = nullptr;
    Vec3 syncedPos_{};
    Quat syncedRot_{};
    // What was last given to Bullet, so field changes are spotted cheaply.
    bool appliedKinematic_ = false, appliedGravity_ = true, appliedFreeze_ = false;
    float appliedMass_ = 0, appliedDrag_ = -1, appliedAngularDrag_ = -1, appliedFriction_ = -1;
};

}  // namespace mecha
