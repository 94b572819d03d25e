/*
 * Builds a complete headless runtime for each test and lends out its engine, physics and
 * navigation as plain pointers. The helpers then put boxes, a hero or enemies into the empty
 * scene, and steps() moves time on. The runtime owns everything the helpers return, so none of it
 * may be used after TearDown. A test sets the fields of `pad` and runs frames to steer the hero.
 */
#pragma once
// The headless runtime (navigation, physics and the rest) on an empty scene,
// driven one physics step (0.02 s) per frame unless a test says otherwise.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameComponents.h"
#include "platform/physics/Collider.h"
#include "platform/character/Controls.h"
#include "platform/character/EnemyAI.h"
#include "platform/character/HeroController.h"
#include "platform/host/Runtime.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

namespace mecha::test {

class GameplayFixture : public ::testing::Test {
protected:
    // Shorter than the 0.02 s physics step, so a single frame of this length does not always bring
    // a step. Use steps() where the number of steps matters.
    static constexpr float kFrame = 1.0f / 60.0f;
    void SetUp() override {
        RuntimeOptions o;
        o.assetDir = MECHA_ASSET_DIR;
        o.registerGameTypes = registerAllComponents;
        std::string error;
        runtime = Runtime::create(std::move(o), error);
        engine = &runtime->engine();
        physics = &runtime->physics();
        nav = &runtime->navigation();
    }
    void TearDown() override {
        engine = nullptr;
        runtime.reset();
    }
    // n frames of exactly one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) runtime->frame(Engine::kFixedDeltaTime);
    }
    SceneObject* box(const char* name, Vec3 pos, Vec3 size, bool trigger = false) {
        SceneObject* o = engine->create(name);
        o->setLocalPosition(pos);
        auto* c = o->add<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        // The collider was added with its default values, so the shape has to be refreshed after
        // the size and the trigger flag are set.
        c->refreshShape();
        return o;
    }
    std::unique_ptr<Runtime> runtime;
    Engine* engine = nullptr;
    // The hero as the level's template builds it, driven by `pad`.
    HeroController* hero(Vec3 at) {
        SceneObject* o = engine->create("Hero");
        o->setTag("Player");
        o->setLocalPosition(at);
        auto* rb = o->add<Rigidbody>();
        rb->mass = 80;
        rb->friction = 0;
        auto* cap = o->add<CapsuleCollider>();
        cap->radius = 0.4f;
        cap->height = 1.8f;
        // Half the height of 1.8, which puts the capsule's lower end at the object's origin: `at`
        // is where the feet stand.
        cap->center = {0, 0.9f, 0};
        cap->refreshShape();
        auto* h = o->add<HeroController>();
        h->controlSource = &pad;
        return h;
    }
    template <class AI = EnemyAI> AI* enemy(Vec3 at) {
        SceneObject* o = engine->create("Enemy");
        o->setTag("Enemy");
        o->setLocalPosition(at);
        o->add<NavMeshAgent>();
        // Kinematic, so code moves the body and forces do not push it about.
        o->add<Rigidbody>()->setKinematic(true);
        auto* cap = o->add<CapsuleCollider>();
        cap->center = {0, 1, 0};
        cap->refreshShape();
        return o->add<AI>();
    }
    // One unit thick and centred at -0.5, so the top surface lies at y = 0.
    SceneObject* ground(float size = 60) { return box("Ground", {0, -0.5f, 0}, {size, 1, size}); }

    ScriptedControls pad;
    PhysicsWorld* physics = nullptr;
    NavWorld* nav = nullptr;
};

}  // namespace mecha::test
