#pragma once
// The physics world: a Bullet dynamics world stepped once per engine physics
// step (0.02 s of game time), then trigger overlaps are reported (Collider.h).
//
// Ownership: the runtime (platform/host/Runtime.h) creates one PhysicsWorld for
// its engine, keeps it for the engine's life and gives it its turns in the
// frame. Colliders and bodies made before it are picked up when it is created;
// if it is destroyed first they go inert.
// Exactly one at a time (like the engine). Main thread only.
#include <memory>
#include <vector>

#include "platform/scene/Engine.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btDefaultCollisionConfiguration;
class btSequentialImpulseConstraintSolver;

namespace mecha {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;  // metres from the ray's origin
};

class PhysicsWorld final : public Subsystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the running engine, or nullptr.
    static PhysicsWorld* current();

    void physicsStep(float dt) override;
    void render() override;
    void deliver() override;

    // The display runs at 60 Hz, physics at 50: without help a moving body
    // would stand still on one frame in six. With smoothing on, in the render
    // step each moving dynamic body (and what hangs under it) is drawn where its
    // velocity takes it in the game time since the last step: a render-only
    // offset (SceneObject::drawOffset) that the gather reads and the next frame
    // clears. The body itself never moves for drawing, so gameplay, physics,
    // onDestroy hooks and scene loads see the simulated pose only. For windows;
    // headless runs leave it off.
    void setRenderSmoothing(bool on) { smoothing_ = on; }

    Vec3 gravity() const;
    void setGravity(Vec3 g);  // m/s², default (0, -9.81, 0)

    // Closest hit along the ray within maxDistance metres. Triggers are skipped
    // unless hitTriggers; colliders of `ignore` and its children are skipped.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit = nullptr,
                 const SceneObject* ignore = nullptr, bool hitTriggers = false) const;
    // The first solid collider a sphere of `radius` metres meets when swept from
    // origin along direction for up to maxDistance metres; hit->distance is how
    // far the sphere's centre got. Colliders of `ignore` and its children are
    // skipped, and with staticOnly everything that has a rigid body (cars,
    // characters, crates); with cameraOnly the colliders that do not block a
    // follow camera (Collider::blocksCamera). A shape the sphere already
    // overlaps at the start is not reported.
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit* hit = nullptr,
                    const SceneObject* ignore = nullptr, bool staticOnly = false, bool cameraOnly = false) const;
    // Every moving body's collider (one with a rigid body: characters, cars,
    // crates) that the swept sphere meets, in no particular order, into `out`
    // (cleared first). Skips as sphereCast does.
    void sphereCastMoving(Vec3 origin, float radius, Vec3 direction, float maxDistance, std::vector<RaycastHit>& out,
                          const SceneObject* ignore = nullptr) const;
    // Solid colliders and triggers whose shapes touch the sphere.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius) const;

    // Static level geometry: enabled solid colliders that belong to no rigid body.
    std::vector<Collider*> staticColliders() const;
    size_t bodyCount() const { return bodies_.size(); }

    btDiscreteDynamicsWorld& bullet() { return *world_; }

    // Registration, called by the components.
    void add(Collider& c);
    void remove(Collider& c, bool reportExit = true);
    // Re-registers c after its fields changed, keeping its overlaps.
    void refresh(Collider& c);
    void add(Rigidbody& b);
    void remove(Rigidbody& b);
    // Ends every overlap that involves c, reporting exit to both sides.
    void endOverlaps(Collider* c);
    // Collision filter groups: who may touch whom.
    enum Group : int { kStatic = 1, kKinematic = 2, kDynamic = 4, kTrigger = 8 };
    static int maskOf(int group);

private:
    // Takes the collider's own object out of Bullet and unlinks it; returns the
    // body it belonged to (nullptr when none), which the caller rebuilds.
    Rigidbody* detach(Collider& c);
    struct Pair {
        Collider* a;  // the trigger, or the lower address
        Collider* b;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const = default;
    };
    enum class Event { Enter, Stay, Exit };
    static Pair ordered(Collider* x, Collider* y);
    void collectOverlaps(std::vector<Pair>& out) const;
    void dispatch(Event e, Collider* self, Collider* other);

    Engine* engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<Collider*> colliders_;  // with an object of their own
    std::vector<Rigidbody*> bodies_;
    std::vector<Pair> pairs_;  // overlapping now, sorted
    std::vector<Pair> scratch_;
    bool smoothing_ = false;
    double simulated_ = 0;  // game time the steps so far have covered
    std::vector<ObjectRef> shown_;  // objects drawn shifted this frame
};

}  // namespace mecha
