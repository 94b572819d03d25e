#pragma once
// Colliders: box, sphere and capsule shapes on a scene object, solid or trigger.
//
// Units are metres in the object's local space; the object's scale at the time
// the shape is built is applied (boxes per axis, spheres and capsules by the
// largest horizontal axis, capsule height by y). After changing a size field
// at run time call refreshShape().
//
// Who owns what: a collider owns its Bullet shape. A solid collider on an
// object with an enabled Rigidbody becomes part of that body; every other
// collider (level geometry, triggers) owns a Bullet collision object of its own
// that follows its scene object. All of it lives only while the component is
// active and enabled and a PhysicsWorld exists.
//
// Triggers report onTriggerEnter, then onTriggerStay on every physics step the
// overlap lasts, then onTriggerExit, to the components of both objects, each
// given the other object's collider; the trigger's side hears first. Disabling
// a collider or its rigid body, deactivating its object or destroying it ends
// its overlaps at once and reports exit then; an object that is switched off
// or being destroyed hears nothing itself, only the other side does.
// Level geometry only stops dynamic bodies: kinematic bodies and triggers pass
// through it unreported.
#include <memory>

#include "platform/scene/Registry.h"

class btCollisionShape;
class btCollisionObject;

namespace mecha {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{};  // metres, local space
    // Whether a follow camera's sweep stops at it. Off for thin props (a lamp
    // post, a tree trunk) that the camera shows the target through instead.
    bool blocksCamera = true;

    Collider();
    ~Collider() override;

    void onEnable() override;
    void onDisable() override;

    // The rigid body this solid collider belongs to, or nullptr.
    Rigidbody* attachedRigidbody() const { return body_; }
    // Takes changed size fields, centre or isTrigger into Bullet (crouching,
    // growing). Overlaps carry on: the next step decides whether they still hold.
    void refreshShape();
    bool inWorld() const { return world_ != nullptr; }

    // Centre of the shape in world space.
    Vec3 worldCenter() const;

protected:
    template <class T> static void describeCommon(Fields<T>& f) {
        f.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
            .field("center", static_cast<Vec3 T::*>(&Collider::center))
            .field("blocksCamera", static_cast<bool T::*>(&Collider::blocksCamera));
    }
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    void buildShape();
    btCollisionShape* shape() const { return shape_.get(); }

    PhysicsWorld* world_ = nullptr;   // set while registered
    Rigidbody* body_ = nullptr;       // set while part of a rigid body
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> own_;  // static or trigger object
    Vec3 syncedPos_{1e30f, 0, 0};
    Quat syncedRot_{};
};

class BoxCollider final : public Collider {
public:
    Vec3 size{1, 1, 1};  // metres, full extents
    static void describe(Fields<BoxCollider>& f) {
        describeCommon(f);
        f.field("size", &BoxCollider::size);
    }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;  // metres
    static void describe(Fields<SphereCollider>& f) {
        describeCommon(f);
        f.field("radius", &SphereCollider::radius);
    }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
};

// Upright capsule along the object's local y axis.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;  // metres
    float height = 2.0f;  // metres, end to end including the caps; at least 2 * radius
    static void describe(Fields<CapsuleCollider>& f) {
        describeCommon(f);
        f.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
    }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
};

}  // namespace mecha
