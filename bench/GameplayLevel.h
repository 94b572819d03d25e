#pragma once
// The benchmark level: the test level with 20 enemies chasing a hero who keeps
// running laps around a block (faster than they walk, and unhurt, so the chase
// never ends) and 50 crates in the streets. Shared by the gameplay benchmarks.
#include <benchmark/benchmark.h>

#include "Figures.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "app/GameComponents.h"
#include "app/Harness.h"
#include "platform/character/Controls.h"
#include "platform/character/EnemyAI.h"
#include "platform/character/HeroController.h"
#include "platform/host/Runtime.h"
#include "platform/log/Log.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneLoader.h"

namespace mecha::bench {

class GameplayLevel {
public:
    static constexpr int kEnemies = 20;
    static constexpr int kCrates = 50;

    GameplayLevel() : harness_(MECHA_ASSET_DIR) {
        Engine& e = harness_.engine();
        if (!harness_.load("TestLevel")) std::fprintf(stderr, "TestLevel: %s\n", e.fatalError().c_str());
        hero_ = e.findWithTag("Player")->get<HeroController>();
        hero_->camera = {};  // the stick is in world axes here
        hero_->controlSource = &pad_;
        hero_->maxHealth = hero_->health = 1e9f;
        hero_->walkSpeed = 5;
        Template enemy = loadTemplate(e.assetDir(), "Enemy");
        int have = int(e.findAllWithTag("Enemy").size());
        for (int i = have; i < kEnemies; ++i) {
            // Along the streets x = ±30 and z = ±30, spread out.
            float t = float((i * 13) % 100) - 50;
            Vec3 at = i % 2 ? Vec3{i % 4 == 1 ? 30.0f : -30.0f, 0, t} : Vec3{t, 0, i % 4 == 0 ? 30.0f : -30.0f};
            e.instantiate(enemy, at, Quat{});
        }
        for (auto* o : e.findAllWithTag("Enemy")) {
            auto* ai = o->get<EnemyAI>();
            ai->sightRange = 300;
            ai->fieldOfView = 360;
            ai->loseRange = 400;
            ai->needsLineOfSight = false;  // all of them on the hero from the start
        }
        // Crates in piles on the hero's laps: the hero and the enemies behind
        // it barge through them, so they stay awake and keep colliding.
        for (int i = 0; i < kCrates; ++i) {
            SceneObject* c = e.create("Crate");
            int pile = i / 10, k = i % 10;
            Vec3 base = pile % 2 ? Vec3{float(pile) * 6.0f, 0, 30} : Vec3{0, 0, 4.0f + float(pile) * 6.0f};
            c->setLocalPosition(base + Vec3{float(k % 3) * 1.1f - 1.1f, 0.5f + float(k / 3) * 1.05f, 0});
            c->add<BoxCollider>();
            auto* rb = c->add<Rigidbody>();
            rb->mass = 20;
            crates_.push_back(rb);
        }
        harness_.runtime().navigation().buildFromScene();  // the spawned enemies join the rebuilt crowd
        for (int i = 0; i < 180; ++i) frame();  // settle: crates fall, the chase starts
    }

    // One frame carrying exactly one physics step (the costly kind at 60 Hz).
    void frame() {
        steer();
        harness_.runtime().frame(Engine::kFixedDeltaTime);
    }
    // The worst case: no crate is allowed to sleep.
    void keepCratesAwake() {
        for (Rigidbody* rb : crates_) rb->addForce({}, ForceMode::Force);
    }
    Engine& engine() { return harness_.engine(); }
    int awakeBodies() {
        int n = 0;
        for (auto* o : harness_.engine().findAllWithTag("Untagged"))
            if (auto* rb = o->get<Rigidbody>(); rb && !rb->isKinematic && rb->velocity().length() > 0.05f) ++n;
        return n;
    }
    int chasing() {
        int n = 0;
        for (auto* o : harness_.engine().findAllWithTag("Enemy")) {
            auto m = o->get<EnemyAI>()->mode();
            n += m == EnemyAI::Mode::Chase || m == EnemyAI::Mode::Attack;
        }
        return n;
    }

private:
    // Laps of the block between the streets x = 0, 30 and z = 0, 30.
    void steer() {
        static const Vec3 corners[] = {{0, 0, 0}, {0, 0, 30}, {30, 0, 30}, {30, 0, 0}};
        Vec3 at = hero_->object().position();
        Vec3 to = corners[corner_] - at;
        to.y = 0;
        if (to.length() < 1.0f) corner_ = (corner_ + 1) % 4;
        Vec3 d = to.normalized();
        pad_.setMove({d.x, d.z});
    }

    Harness harness_;
    ScriptedControls pad_;
    HeroController* hero_ = nullptr;
    std::vector<Rigidbody*> crates_;
    int corner_ = 1;
};

}  // namespace mecha::bench
