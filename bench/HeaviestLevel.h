#pragma once
// The level of "MainScene" with the most enemies once every hidden group is
// shown: the one the level benchmarks measure, and the set-up they share.
// heaviestLevel() loads each level headless, so call it before making the
// runtime that is measured (HeaviestChase does).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/Harness.h"
#include "level/LevelController.h"
#include "platform/character/Controls.h"
#include "platform/character/EnemyAI.h"
#include "platform/character/HeroController.h"
#include "platform/host/Runtime.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/SceneFrame.h"
#include "platform/ui/UiMesh.h"

namespace mecha::bench {

inline int heaviestLevel(int* enemiesOut = nullptr) {
    int best = 1;
    size_t most = 0;
    for (int n = 1; n <= LevelController::kLevelCount; ++n) {
        Harness h;
        prefs().setInt("CurrentLevel", n);
        if (!h.load("MainScene")) continue;
        SceneObject* content = h.find("/Levels/Level" + std::to_string(n));
        size_t enemies = content ? content->getAllInChildren<EnemyAI>(true).size() : 0;
        if (enemies > most) {
            most = enemies;
            best = n;
        }
    }
    if (enemiesOut) *enemiesOut = int(most);
    return best;
}

// "MainScene" on `level` as a player finds it once the instructions are
// closed, with every hidden group of the level shown. The level's content, or
// nullptr (and engine().fatalError()) when the scene does not load.
inline SceneObject* openLevel(Harness& h, int level) {
    prefs().setInt("CurrentLevel", level);
    if (!h.load("MainScene")) return nullptr;
    h.frames(1);
    h.tap("/Canvas/InstructionPanel/Box/Continue");
    SceneObject* content = h.find("/Levels/Level" + std::to_string(level));
    if (!content) return nullptr;
    for (SceneObject* group : content->children()) group->setActive(true);
    return content;
}

// The heaviest level under way, headless, for the CPU frame benchmarks: every
// enemy of it after the hero from wherever it stands and doing it no harm, the
// hero unhurt and moved by `pad` with the stick in world axes.
class HeaviestChase {
public:
    HeaviestChase() {
        SceneObject* content = openLevel(h, level);
        if (!content) return;
        hero = h.engine().findWithTag("Player")->get<HeroController>();
        hero->maxHealth = hero->health = 1e9f;
        hero->controlSource = &pad;
        hero->camera = {};
        enemies = content->getAllInChildren<EnemyAI>();
        for (EnemyAI* ai : enemies) {
            ai->sightRange = 300;
            ai->fieldOfView = 360;
            ai->loseRange = 400;
            ai->needsLineOfSight = false;
            ai->attackDamage = 0;
        }
    }

    // False (with the reason in error()) when the scene did not load.
    bool loaded() const { return hero != nullptr; }
    std::string error() {
        std::string e = h.engine().fatalError();
        return e.empty() ? "MainScene has no /Levels/Level" + std::to_string(level) : e;
    }

    // From now on the hero runs up and down the 40 m of street ahead of it,
    // the enemies after it.
    void runStreet() {
        from_ = hero->object().position();
        to_ = from_ + hero->object().forward() * 40.0f;
        toFar_ = true;
        running_ = true;
    }
    // One frame carrying exactly one physics step (the costly kind at 60 Hz).
    void frame() {
        if (running_) steer();
        h.runtime().frame(Engine::kFixedDeltaTime);
    }
    // What the renderer asks of the CPU each frame: the 3D frame's gathering
    // and the interface mesh, at 1280x720.
    void gather() {
        buildSceneFrame(scene_, 16.0f / 9.0f);
        ui::buildUi(ui_, {1280, 720});
        benchmark::DoNotOptimize(scene_.view_[0].data());
        benchmark::DoNotOptimize(ui_.vertices.data());
    }
    int chasing() const {
        int n = 0;
        for (EnemyAI* ai : enemies) n += ai->mode() == EnemyAI::Mode::Chase || ai->mode() == EnemyAI::Mode::Attack;
        return n;
    }

    const int level = heaviestLevel();  // first: it must run before the measured runtime is made
    Harness h;
    HeroController* hero = nullptr;
    std::vector<EnemyAI*> enemies;
    ScriptedControls pad;

private:
    void steer() {
        Vec3 to = (toFar_ ? to_ : from_) - hero->object().position();
        to.y = 0;
        if (to.length() < 2) toFar_ = !toFar_;
        Vec3 d = to.normalized();
        pad.setMove({d.x, d.z});
    }

    Vec3 from_{}, to_{};
    bool toFar_ = true, running_ = false;
    SceneFrame scene_;
    ui::UiFrame ui_;
};

}  // namespace mecha::bench
