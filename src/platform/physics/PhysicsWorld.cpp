// The physics world on Bullet, in four parts:
//   set-up       pairs, collision masks, the world made and torn down
//   registration colliders and bodies added, refreshed, removed
//   stepping     the fixed step, overlaps gathered and trigger events sent
//   queries      rays, sweeps and overlap tests
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/time/LibraryClock.h"
#include "platform/physics/Rigidbody.h"

namespace mecha {
namespace {
// Set by the constructor and cleared by the destructor. While it is null, an enabled collider
// registers nowhere, and the next world's constructor picks it up.
PhysicsWorld* g_world = nullptr;

// Null for a body with no collider left, so callers test the result before using it.
Collider* colliderOf(const btCollisionObject* o) { return static_cast<Collider*>(o->getUserPointer()); }

// Which Bullet objects may become a pair: the filter groups (maskOf), and
// never a trigger with the rigid body it hangs under. Such a trigger (an
// enemy's hit box) moves with its body and always overlaps it: the pair tells
// nobody anything, yet its contact test (a box around a capsule, the costly
// penetrating case) ran every step for every enemy.
struct PairFilter final : btOverlapFilterCallback {
    // Bullet asks this before it adds a pair to its cache. A later change of the answer does not
    // drop a pair already there; a changed isTrigger has to go through refresh(), which takes the
    // object out and puts it back.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept each other. A trigger against level geometry fails here, because
        // neither mask names the other's group.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const Collider* a = colliderOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Collider* b = colliderOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b || a->isTrigger == b->isTrigger) return true;
        const Collider* trigger = a->isTrigger ? a : b;
        const Collider* solid = a->isTrigger ? b : a;
        const Rigidbody* body = solid->attachedRigidbody();
        // Only the body's own triggers are refused: an enemy's hit box still pairs with any other
        // enemy's body.
        return !body || !trigger->object().isWithin(&body->object());
    }
};
// Bullet keeps only a plain pointer to the filter, so it has to outlive every world. It holds no
// state.
PairFilter g_pairFilter;
}  // namespace

// The trigger comes first, so its object hears of the overlap before the
// other one does; between two triggers (or two solids) the order is fixed but
// arbitrary.
PhysicsWorld::Pair PhysicsWorld::ordered(Collider* x, Collider* y) {
    // One overlap must give the same Pair in every step, whichever way round Bullet names its
    // objects, or physicsStep() would take a lasting overlap for an Exit and an Enter.
    if (x->isTrigger != y->isTrigger) return x->isTrigger ? Pair{x, y} : Pair{y, x};
    return x < y ? Pair{x, y} : Pair{y, x};
}

PhysicsWorld* PhysicsWorld::current() { return g_world; }

int PhysicsWorld::maskOf(int group) {
    // Level geometry only needs to stop dynamic bodies; kinematic bodies and
    // triggers pass through it without a contact test, which keeps enemies that
    // walk the navmesh cheap.
    switch (group) {
        case kStatic: return kDynamic;
        // Two kinematic bodies never pair with each other either.
        case kKinematic: return kDynamic | kTrigger;
        case kTrigger: return kKinematic | kDynamic | kTrigger;
        default: return kStatic | kKinematic | kDynamic | kTrigger;
    }
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine) {
    // The Bullet world holds plain pointers to these four objects, so they are made before it and
    // must outlive it.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    world_->getPairCache()->setOverlapFilterCallback(&g_pairFilter);
    g_world = this;
    // Starting at the engine's clock makes the lead in render() begin at zero.
    simulated_ = engine.time();
    // Pick up what was enabled before the world existed: colliders first, so
    // bodies find theirs.
    auto objects = engine.liveObjects();
    // For a collider whose body is not live yet, add() only records the membership. The loop after
    // this one then rebuilds each body with its colliders already known.
    for (auto* o : objects)
        if (o->activeInHierarchy())
            for (auto* c : o->getAll<Collider>())
                if (c->isActiveAndEnabled() && !c->world_) add(*c);
    for (auto* o : objects)
        if (o->activeInHierarchy())
            for (auto* b : o->getAll<Rigidbody>())
                if (b->isActiveAndEnabled() && !b->world_) {
                    // From here on, add() and remove() rebuild the body whenever one of its
                    // colliders comes or goes.
                    b->live_ = true;
                    b->rebuild();
                }
}

PhysicsWorld::~PhysicsWorld() {
    // With the pairs gone, endOverlaps() finds nothing to report, so teardown sends no exit events
    // into a scene that may be half gone.
    pairs_.clear();
    // Both loops walk copies, because the remove() functions erase from bodies_ and colliders_ and
    // would upset a direct iteration.
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) b->removeFromWorld();
    for (Collider* c : std::vector<Collider*>(colliders_)) remove(*c, false);
    // Solid colliders of bodies have no object of their own but still point here.
    if (Engine::exists() && &Engine::current() == engine_) {
        // A pointer left behind would make the collider's onDisable() or destructor call into a
        // freed world. The engine is compared first, since the one this world was made for may
        // have ended already.
        for (auto* o : engine_->liveObjects())
            for (auto* c : o->getAll<Collider>()) {
                c->world_ = nullptr;
                c->body_ = nullptr;
            }
    }
    // If another world has become current meanwhile, it stays so.
    if (g_world == this) g_world = nullptr;
}

Vec3 PhysicsWorld::gravity() const { return fromBt(world_->getGravity()); }

void PhysicsWorld::setGravity(Vec3 g) {
    world_->setGravity(toBt(g));
    // Bullet hands a new world gravity only to bodies that are awake, so each body's settings are
    // applied again here.
    for (Rigidbody* b : bodies_) b->applySettings(true);
}

// ------------------------------------------------------------ registration

void PhysicsWorld::add(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.buildShape();
    // Triggers never join a body, even on the same object: they need a Bullet object of their own
    // to be told apart in collectOverlaps().
    Rigidbody* rb = c.isTrigger ? nullptr : c.object().get<Rigidbody>();
    if (rb && rb->enabled()) {
        // A collider in a body gets no own_ and does not enter colliders_, so the pose loop in
        // physicsStep() and staticColliders() pass it over.
        c.body_ = rb;
        if (rb->live_) rb->rebuild();
        return;
    }
    c.own_ = std::make_unique<btCollisionObject>();
    c.own_->setCollisionShape(c.shape_.get());
    c.own_->setUserPointer(&c);
    int group = kStatic;
    if (c.isTrigger) {
        // The no-response flag lets bodies pass through while contacts are still recorded. It is
        // also the mark by which collectOverlaps() and the queries recognise a trigger.
        c.own_->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet skips the contact test when both objects of a pair are asleep, so a trigger that
        // could sleep would miss changes around a resting body.
        c.own_->forceActivationState(DISABLE_DEACTIVATION);
        group = kTrigger;
    } else {
        c.own_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    c.syncedPos_ = c.object().position();
    c.syncedRot_ = c.object().rotation();
    // The centre is scaled first, then rotated. For example, centre (0, 1, 0) at scale 2 on an
    // object turned 180 degrees about z gives the offset (0, -2, 0).
    Vec3 offset = c.syncedRot_.rotate(mecha::scale(c.center, c.object().lossyScale()));
    c.own_->setWorldTransform(toBt(c.syncedPos_ + offset, c.syncedRot_));
    world_->addCollisionObject(c.own_.get(), group, maskOf(group));
    colliders_.push_back(&c);
}

// With reportExit false the pairs are dropped silently. The destructors use this, when calling
// back into components is no longer possible or wanted.
void PhysicsWorld::remove(Collider& c, bool reportExit) {
    if (c.world_ != this) return;
    if (reportExit) {
        endOverlaps(&c);
    } else {
        pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) { return p.a == &c || p.b == &c; }),
                     pairs_.end());
    }
    // An exit callback may already have removed this collider. Then detach() finds nothing left to
    // undo and returns null.
    Rigidbody* rb = detach(c);
    // body_ is cleared by now, so the body is rebuilt without this collider.
    if (rb && rb->live_ && rb->world_ == this) rb->rebuild();
}

// Undoes the registration but leaves pairs_ alone, which is what lets refresh() keep overlaps
// going. The former body is returned so that the caller decides whether to rebuild it.
Rigidbody* PhysicsWorld::detach(Collider& c) {
    if (c.own_) {
        // Bullet holds a plain pointer to the object, so it must leave the world before it is
        // freed.
        world_->removeCollisionObject(c.own_.get());
        c.own_.reset();
        colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    }
    Rigidbody* rb = c.body_;
    c.body_ = nullptr;
    c.world_ = nullptr;
    return rb;
}

void PhysicsWorld::refresh(Collider& c) {
    if (c.world_ != this) return;
    // Bullet objects still point at the old shape until they are rebuilt.
    std::unique_ptr<btCollisionShape> keep = std::move(c.shape_);
    Rigidbody* rb = detach(c);
    // add() chooses afresh between body and own object. A solid box on a body whose isTrigger was
    // set to true comes back with an own_ object and no body_, and the next line rebuilds the body
    // without it. If it stays in a live body, add() has already done the rebuild.
    add(c);
    if (rb && c.body_ != rb && rb->live_ && rb->world_ == this) rb->rebuild();  // it left the body
}

void PhysicsWorld::add(Rigidbody& b) {
    // Adding a body twice leaves one entry, so it is synced once per step.
    if (std::find(bodies_.begin(), bodies_.end(), &b) == bodies_.end()) bodies_.push_back(&b);
}

void PhysicsWorld::remove(Rigidbody& b) { bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end()); }

// Returns the solid colliders that belong to no rigid body, which is the level geometry.
std::vector<Collider*> PhysicsWorld::staticColliders() const {
    std::vector<Collider*> out;
    for (Collider* c : colliders_)
        if (!c->isTrigger) out.push_back(c);
    return out;
}

// ------------------------------------------------------------ stepping

void PhysicsWorld::render() {
    if (!smoothing_) return;
    // The lead is the time by which the frame's clock has run past the last step, at most one
    // step. With steps of 0.02 s, a clock at 1.01 and simulated_ at 1.00, it is 0.01 s, and a body
    // moving at 3 m/s is drawn 0.03 m ahead.
    float lead = float(std::clamp(engine_->time() - simulated_, 0.0, double(Engine::kFixedDeltaTime)));
    if (lead <= 0) return;
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic || !b->body_->isActive()) continue;
        Vec3 v = b->velocity();
        // Shifts under a tenth of a millimetre are not worth an offset.
        if (v.length() * lead < 1e-4f) continue;
        addDrawOffset(b->object(), v * lead, shown_);
    }
}

// The offsets are for drawing only. They come off before the next step reads positions, or physics
// would take them for real movement.
void PhysicsWorld::deliver() { clearDrawOffsets(shown_); }

void PhysicsWorld::physicsStep(float dt) {
    simulated_ += dt;
    for (Rigidbody* b : bodies_) b->syncIn();
    for (Collider* c : colliders_) {
        SceneObject& o = c->object();
        Vec3 p = o.position();
        Quat r = o.rotation();
        // Only a changed position or rotation is noticed here. A new scale or centre alone needs
        // refreshShape().
        if (p == c->syncedPos_ && r == c->syncedRot_) continue;
        c->syncedPos_ = p;
        c->syncedRot_ = r;
        Vec3 offset = r.rotate(mecha::scale(c->center, o.lossyScale()));
        c->own_->setWorldTransform(toBt(p + offset, r));
        world_->updateSingleAabb(c->own_.get());
    }
    {
        libclock::Scope timed(libclock::totals().bullet);
        // Zero substeps makes Bullet advance by exactly dt in a single step, with no time
        // accumulated inside it; the engine already supplies the fixed step.
        world_->stepSimulation(dt, 0, dt);
    }
    for (Rigidbody* b : bodies_) b->syncOut();

    // Triggers: compare this step's overlaps with the last step's.
    collectOverlaps(scratch_);
    struct Ev {
        Event e;
        Collider* a;
        Collider* b;
    };
    // Events are gathered first and sent afterwards, because a callback can change pairs_ through
    // endOverlaps().
    std::vector<Ev> events;
    size_t i = 0, j = 0;
    // Merges two sorted lists. With P and Q in pairs_ and Q and R in scratch_, the result is Exit
    // for P, Stay for Q and Enter for R.
    while (i < pairs_.size() || j < scratch_.size()) {
        if (j == scratch_.size() || (i < pairs_.size() && pairs_[i] < scratch_[j])) {
            events.push_back({Event::Exit, pairs_[i].a, pairs_[i].b});
            ++i;
        } else if (i == pairs_.size() || scratch_[j] < pairs_[i]) {
            events.push_back({Event::Enter, scratch_[j].a, scratch_[j].b});
            ++j;
        } else {
            events.push_back({Event::Stay, scratch_[j].a, scratch_[j].b});
            ++i;
            ++j;
        }
    }
    // Swapped before any callback runs, so that a collider switched off in one ends its overlaps
    // in the current list.
    pairs_.swap(scratch_);
    for (const Ev& ev : events) {
        // A callback may have switched a collider off, which already reported
        // its exits: nothing more goes to or about it this step.
        if (ev.e != Event::Exit && (ev.a->world_ != this || ev.b->world_ != this)) continue;
        // Exits skip the check above: their pairs left pairs_ at the swap, so endOverlaps() cannot
        // have reported them during this loop.
        dispatch(ev.e, ev.a, ev.b);
        // Checked again, since the callback just made may have switched off either collider.
        if (ev.e != Event::Exit && (ev.a->world_ != this || ev.b->world_ != this)) continue;
        dispatch(ev.e, ev.b, ev.a);
    }
}

void PhysicsWorld::collectOverlaps(std::vector<Pair>& out) const {
    out.clear();
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
        bool touching = false;
        // Bullet also keeps contact points for shapes that are merely close, with a positive
        // distance. Only zero or less counts as an overlap.
        for (int k = 0; k < m->getNumContacts() && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= 0;
        if (!touching) continue;
        Collider* ca = colliderOf(a);
        Collider* cb = colliderOf(b);
        if (!ca || !cb || ca == cb) continue;
        out.push_back(ordered(ca, cb));
    }
    // The merge in physicsStep() needs sorted input, and removing duplicates keeps one overlap
    // from sending the same event twice.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void PhysicsWorld::dispatch(Event e, Collider* self, Collider* other) {
    SceneObject& o = self->object();
    if (!o.activeInHierarchy() || o.destroying()) return;
    const auto& comps = o.components();
    // Components added by a callback lie beyond n and do not hear this event. The second bound
    // holds if a callback shortens the list.
    for (size_t i = 0, n = comps.size(); i < n && i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->enabled()) continue;
        switch (e) {
            case Event::Enter: c->onTriggerEnter(*other); break;
            case Event::Stay: c->onTriggerStay(*other); break;
            case Event::Exit: c->onTriggerExit(*other); break;
        }
    }
}

void PhysicsWorld::endOverlaps(Collider* c) {
    std::vector<Pair> ended;
    for (const Pair& p : pairs_)
        if (p.a == c || p.b == c) ended.push_back(p);
    if (ended.empty()) return;
    // The pairs are erased before the callbacks run, so a callback that disables either collider
    // again cannot report the same exit twice.
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) { return p.a == c || p.b == c; }),
                 pairs_.end());
    for (const Pair& p : ended) {
        dispatch(Event::Exit, p.a, p.b);
        dispatch(Event::Exit, p.b, p.a);
    }
}

// ------------------------------------------------------------ queries

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit, const SceneObject* ignore,
                           bool hitTriggers) const {
    Vec3 dir = direction.normalized();
    if (dir == Vec3{} || maxDistance <= 0) return false;
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        const SceneObject* ignore = nullptr;
        bool triggers = false;
        // Replaces Bullet's group and mask test, so these rules alone decide what a ray can hit.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!triggers && (co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
            // A body with no collider left holds only a stand-in shape: nothing to hit.
            Collider* c = colliderOf(co);
            if (!c) return false;
            return !ignore || !c->object().isWithin(ignore);
        }
    };
    btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    Callback cb(from, to);
    cb.ignore = ignore;
    cb.triggers = hitTriggers;
    {
        libclock::Scope timed(libclock::totals().bullet);
        world_->rayTest(from, to, cb);
    }
    if (!cb.hasHit()) return false;
    if (hit) {
        hit->collider = colliderOf(cb.m_collisionObject);
        hit->point = fromBt(cb.m_hitPointWorld);
        hit->normal = fromBt(cb.m_hitNormalWorld);
        // The fraction is a share of the whole ray: 0.25 of 20 m is 5 m.
        hit->distance = float(cb.m_closestHitFraction) * maxDistance;
    }
    return true;
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit* hit,
                              const SceneObject* ignore, bool staticOnly, bool cameraOnly) const {
    Vec3 dir = direction.normalized();
    if (dir == Vec3{} || maxDistance <= 0 || radius <= 0) return false;
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        using ClosestConvexResultCallback::ClosestConvexResultCallback;
        const SceneObject* ignore = nullptr;
        bool staticOnly = false, cameraOnly = false;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
            Collider* c = colliderOf(co);
            if (!c || (cameraOnly && !c->blocksCamera)) return false;
            // Bullet marks every body of no mass static, kinematic ones too (the
            // walking enemies): what counts is whether the collider has a body.
            if (staticOnly && c->attachedRigidbody()) return false;
            return !ignore || !c->object().isWithin(ignore);
        }
    };
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), toBt(origin));
    btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * maxDistance));
    Callback cb(from.getOrigin(), to.getOrigin());
    cb.ignore = ignore;
    cb.staticOnly = staticOnly;
    cb.cameraOnly = cameraOnly;
    {
        libclock::Scope timed(libclock::totals().bullet);
        world_->convexSweepTest(&sphere, from, to, cb);
    }
    if (!cb.hasHit()) return false;
    if (hit) {
        hit->collider = colliderOf(cb.m_hitCollisionObject);
        hit->point = fromBt(cb.m_hitPointWorld);
        hit->normal = fromBt(cb.m_hitNormalWorld);
        // This is how far the sphere's centre travels, not the distance to the contact point. A
        // sphere of radius 0.5 sent 10 m towards a wall 5 m ahead stops at a fraction of about
        // 0.45, so at about 4.5 m.
        hit->distance = float(cb.m_closestHitFraction) * maxDistance;
    }
    return true;
}

void PhysicsWorld::sphereCastMoving(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                    std::vector<RaycastHit>& out, const SceneObject* ignore) const {
    // Cleared before the arguments are checked, so a refused sweep leaves no hits from an earlier
    // call.
    out.clear();
    Vec3 dir = direction.normalized();
    if (dir == Vec3{} || maxDistance <= 0 || radius <= 0) return;
    struct Callback : btCollisionWorld::ConvexResultCallback {
        const SceneObject* ignore = nullptr;
        std::vector<RaycastHit>* out = nullptr;
        float length = 0;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
            Collider* c = colliderOf(co);
            // The counterpart of staticOnly in sphereCast(): only colliders that belong to a rigid
            // body count.
            if (!c || !c->attachedRigidbody()) return false;
            return !ignore || !c->object().isWithin(ignore);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
            RaycastHit h;
            h.collider = colliderOf(r.m_hitCollisionObject);
            h.point = fromBt(r.m_hitPointLocal);  // in world space for convex sweeps
            h.normal = normalInWorld ? fromBt(r.m_hitNormalLocal)
                                     : fromBt(r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
            h.distance = float(r.m_hitFraction) * length;
            // Hits arrive in the order Bullet finds them, not by distance.
            out->push_back(h);
            return m_closestHitFraction;  // unchanged: keep looking for the rest
        }
    };
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), toBt(origin));
    btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * maxDistance));
    Callback cb;
    cb.ignore = ignore;
    cb.out = &out;
    cb.length = maxDistance;
    {
        libclock::Scope timed(libclock::totals().bullet);
        world_->convexSweepTest(&sphere, from, to, cb);
    }
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius) const {
    struct Callback : btCollisionWorld::ContactResultCallback {
        std::vector<Collider*> found;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper* other, int, int) override {
            if (cp.getDistance() <= 0)
                if (Collider* c = colliderOf(other->getCollisionObject())) found.push_back(c);
            return 0;
        }
    };
    btSphereShape sphere(radius);
    // The probe is never added to the world, so it can live on the stack and leaves no pairs
    // behind.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    Callback cb;
    // All bits set in group and mask lets the probe meet every group, triggers included.
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = -1;
    {
        libclock::Scope timed(libclock::totals().bullet);
        world_->contactTest(&probe, cb);
    }
    std::sort(cb.found.begin(), cb.found.end());
    // One collider can give several contact points, and so several entries. The result is ordered
    // by address, which says nothing about nearness.
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    return cb.found;
}

}  // namespace mecha
