#pragma once
// The engine facilities gameplay needs, made together in the order they must
// step in: navigation first (agents move their objects), then physics
// (kinematic bodies follow them, dynamic bodies move, triggers report).
//
// Whoever owns the engine makes one right after it and destroys it before it
// (the app, the test harness, benchmarks):
//   Engine engine(assetDir);
//   GameplaySystems systems(engine);
#include "platform/nav/NavWorld.h"
#include "platform/physics/PhysicsWorld.h"

namespace mecha {

struct GameplaySystems {
    explicit GameplaySystems(Engine& engine, NavBuildSettings nav = {}) : navigation(engine, nav), physics(engine) {}
    // Smooth motion on a 60 Hz display (see PhysicsWorld::setRenderSmoothing).
    void setRenderSmoothing(bool on) {
        navigation.setRenderSmoothing(on);
        physics.setRenderSmoothing(on);
    }
    NavWorld navigation;
    PhysicsWorld physics;
};

}  // namespace mecha
