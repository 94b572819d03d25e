#pragma once
// A headless engine with the gameplay systems (navigation, physics), driven
// one physics step (0.02 s) per frame unless a test says otherwise.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameComponents.h"
#include "platform/physics/Collider.h"
#include "platform/character/GameplaySystems.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

namespace mecha::test {

class GameplayFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    void SetUp() override {
        registerAllComponents();
        engine = std::make_unique<Engine>(MECHA_ASSET_DIR);
        systems = std::make_unique<GameplaySystems>(*engine);
        physics = &systems->physics;
        nav = &systems->navigation;
    }
    void TearDown() override {
        systems.reset();
        engine.reset();
    }
    // n frames of exactly one physics step each.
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
    std::unique_ptr<GameplaySystems> systems;
    PhysicsWorld* physics = nullptr;
    NavWorld* nav = nullptr;
};

}  // namespace mecha::test
