#pragma once
// The gameplay benchmark level: the heaviest level of "MainScene" as the game
// plays it (HeaviestLevel.h), its enemies made up to 20 with more of the same
// kinds of soldier, every one of them after the hero, who runs up and down the
// street ahead of it (unhurt, so the chase never ends), and 50 of the hero's
// thrown cars lying in piles on that street: the hero and the enemies behind
// it barge through them, so they stay awake and keep colliding. Shared by the
// gameplay benchmarks.
#include <benchmark/benchmark.h>

#include "Figures.h"
#include "HeaviestLevel.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/character/EnemyAI.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneLoader.h"

namespace mecha::bench {

class GameplayLevel {
public:
    static constexpr int kEnemies = 20;
    static constexpr int kBodies = 50;

    GameplayLevel() {
        if (!chase_.loaded()) {
            std::fprintf(stderr, "GameplayLevel: %s\n", chase_.error().c_str());
            return;
        }
        Engine& e = chase_.h.engine();
        // More of the level's kinds of soldier, each standing a few metres
        // off one that is there, until there are 20.
        static const char* kinds[] = {"world/Soldier", "world/Brute", "world/Scout"};
        std::vector<EnemyAI*>& enemies = chase_.enemies;
        const size_t fielded = enemies.size();
        for (size_t i = fielded; fielded > 0 && i < size_t(kEnemies); ++i) {
            EnemyAI* like = enemies[i % fielded];
            Template kind = loadTemplate(e.assetDir(), kinds[i % 3]);
            Vec3 at = like->object().position() + Vec3{float(i % 3) * 2.0f - 2.0f, 0, float(i / fielded) * 2.5f};
            SceneObject* o = e.instantiate(kind, at, Quat{}, like->object().parent());
            if (auto* ai = o->get<EnemyAI>()) enemies.push_back(ai);
        }
        for (EnemyAI* ai : enemies) {
            ai->sightRange = 300;
            ai->fieldOfView = 360;
            ai->loseRange = 400;
            ai->needsLineOfSight = false;  // all of them on the hero from the start
            ai->attackDamage = 0;
            ai->maxHealth = ai->health = 1e9f;  // the cars strike them too: never dead
        }
        // Ten piles of five cars (three side by side, two on top) every 4.5 m
        // along the 40 m of street the hero runs.
        const SceneObject& hero = chase_.hero->object();
        const Vec3 start = hero.position(), ahead = hero.forward(), across = Vec3{ahead.z, 0, -ahead.x};
        const Quat lengthwise = Quat::lookRotation(ahead);
        for (int i = 0; i < kBodies; ++i) {
            int pile = i / 5, k = i % 5;
            float side = k < 3 ? float(k - 1) * 2.0f : float(k - 3) * 2.0f - 1.0f;
            float up = k < 3 ? 0.8f : 2.2f;
            Vec3 at = start + ahead * (3.0f + float(pile) * 4.5f) + across * side + Vec3{0, up, 0};
            Template car = loadTemplate(e.assetDir(), "hero/ThrowCar" + std::to_string(1 + i % 7));
            if (auto* rb = e.instantiate(car, at, lengthwise)->get<Rigidbody>()) bodies_.push_back(rb);
        }
        chase_.h.runtime().navigation().buildFromScene();  // the new enemies join the rebuilt crowd
        chase_.runStreet();
        for (int i = 0; i < 180; ++i) frame();  // settle: the chase starts
    }

    bool loaded() const { return chase_.loaded(); }
    int level() const { return chase_.level; }
    int enemies() const { return int(chase_.enemies.size()); }
    int bodies() const { return int(bodies_.size()); }

    // One frame carrying exactly one physics step (the costly kind at 60 Hz).
    void frame() { chase_.frame(); }
    // The worst case: no body is allowed to sleep.
    void keepBodiesAwake() {
        for (Rigidbody* rb : bodies_) rb->addForce({}, ForceMode::Force);
    }
    Engine& engine() { return chase_.h.engine(); }
    int awakeBodies() const {
        int n = 0;
        for (Rigidbody* rb : bodies_) n += rb->velocity().length() > 0.05f;
        return n;
    }
    int chasing() const { return chase_.chasing(); }

private:
    HeaviestChase chase_;
    std::vector<Rigidbody*> bodies_;
};

}  // namespace mecha::bench
