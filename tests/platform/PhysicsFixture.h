#pragma once
// A headless engine with a physics world, driven at a fixed 60 Hz frame.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameComponents.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

namespace mecha::test {

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    void SetUp() override {
        registerAllComponents();
        engine = std::make_unique<Engine>(MECHA_ASSET_DIR);
        physics = std::make_unique<PhysicsWorld>(*engine);
    }
    void TearDown() override {
        physics.reset();
        engine.reset();
    }
    // Runs frames until `steps` more physics steps have happened.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine->frame(Engine::kFixedDeltaTime);
    }
    SceneObject* box(const char* name, Vec3 pos, Vec3 size, bool trigger = false) {
        SceneObject* o = engine->create(name);
        o->localPosition = pos;
        auto* c = o->add<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        c->refreshShape();
        return o;
    }
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsWorld> physics;
};

}  // namespace mecha::test
