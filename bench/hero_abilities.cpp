// The hero's abilities on the level scene, headless:
//   hero_abilities_frame_cpu  the whole CPU side of one frame of the heaviest
//       level (most enemies, its hidden groups woken, every enemy chasing)
//       while the robot flies over the street, a thrown car tumbles through
//       the enemies and, once a second, a ground smash (its effect and crack
//       area) lands among them: update, physics with the smash's and the
//       car's triggers on the enemies' hit boxes, navigation, animation, the
//       3D frame's gathering and the interface mesh. One physics step a frame.
#include <benchmark/benchmark.h>

#include "Figures.h"

#include <cstdio>

#include "app/Harness.h"
#include "hero/HeroCharacter.h"
#include "hero/pick_script.h"
#include "level/LevelController.h"
#include "platform/character/Controls.h"
#include "platform/character/EnemyAI.h"
#include "platform/host/Runtime.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/SceneFrame.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiMesh.h"

using namespace mecha;

namespace {

int g_enemies = 0, g_level = 0, g_smashes = 0, g_throws = 0;
bool g_flying = false;

int heaviestLevel() {
    int best = 1;
    size_t most = 0;
    for (int n = 1; n <= LevelController::kLevelCount; ++n) {
        Harness h;
        prefs().setInt("CurrentLevel", n);
        h.load("MainScene");
        size_t enemies = h.find("/Levels/Level" + std::to_string(n))->getAllInChildren<EnemyAI>(true).size();
        if (enemies > most) {
            most = enemies;
            best = n;
        }
    }
    return best;
}

void hero_abilities_frame_cpu(benchmark::State& state) {
    g_level = heaviestLevel();
    Harness h;
    prefs().setInt("CurrentLevel", g_level);
    if (!h.load("MainScene")) {
        state.SkipWithError(h.engine().fatalError().c_str());
        return;
    }
    Engine& e = h.engine();
    h.frames(1);
    h.tap("/Canvas/InstructionPanel/Box/Continue");
    SceneObject* content = h.find("/Levels/Level" + std::to_string(g_level));
    for (SceneObject* group : content->children()) group->setActive(true);
    auto enemies = content->getAllInChildren<EnemyAI>();
    for (EnemyAI* ai : enemies) {
        ai->sightRange = 300;
        ai->fieldOfView = 360;
        ai->loseRange = 400;
        ai->needsLineOfSight = false;
        ai->attackDamage = 0;
        ai->maxHealth = ai->health = 1e9f;  // struck all the time, never dead
    }
    g_enemies = int(enemies.size());

    auto* hero = e.findWithTag("Player")->get<HeroCharacter>();
    hero->maxHealth = hero->health = 1e9f;
    hero->flyStaminaMove = 0;  // flies for as long as the run lasts
    ScriptedControls pad;
    hero->controlSource = &pad;
    hero->camera = {};
    h.seconds(0.5);
    // Take off as a player does: a jump, then the fly toggle once in the air.
    hero->jump();
    for (int i = 0; i < 60 && !hero->isFlying; ++i) {
        h.frames(1);
        if (!hero->grounded()) hero->Fly();
    }
    // Climb for a second (the up key held), then fly up and down the street above the chase.
    input().push(InputEvent::keyDown(Key::Space));
    h.seconds(1.0);
    input().push(InputEvent::keyUp(Key::Space));
    const Vec3 a = hero->object().position(), b = a + hero->object().forward() * 40.0f;
    bool toB = true;
    auto steer = [&] {
        Vec3 to = (toB ? b : a) - hero->object().position();
        to.y = 0;
        if (to.length() < 2) toB = !toB;
        Vec3 d = to.normalized();
        pad.setMove({d.x, d.z});
    };
    for (int i = 0; i < 60; ++i) {
        steer();
        h.runtime().frame(Engine::kFixedDeltaTime);
    }

    const Template smash = loadTemplate(e.assetDir(), "hero/SmashEffect");
    const Template crack = loadTemplate(e.assetDir(), "hero/Cracks");
    const Template car = loadTemplate(e.assetDir(), "hero/ThrowCar4");
    // Where the enemies crowd: their middle, on the ground.
    auto crowd = [&] {
        Vec3 sum{};
        for (EnemyAI* ai : enemies) sum = sum + ai->object().position();
        Vec3 m = sum * (1.0f / float(enemies.size()));
        return Vec3{m.x, 0, m.z};
    };
    int frame = 0;
    auto abilities = [&] {
        if (frame % 50 == 0) {  // a smash a second
            Vec3 at = crowd();
            e.destroy(e.instantiate(smash, at, Quat{}), 3);
            e.destroy(e.instantiate(crack, at + Vec3{0, 0.02f, 0}, Quat::euler(90, 0, 0)), 1);
            ++g_smashes;
        }
        if (frame % 100 == 0) {  // a car thrown into them every two seconds, each tumbling for ten
            Vec3 at = crowd() + Vec3{-12, 4, 0};
            SceneObject* c = e.instantiate(car, at, Quat::euler(25, 10, 45));
            c->get<Rigidbody>()->addForce(pick_script::throwForce({1, 0, 0}), ForceMode::Force);
            e.destroy(c, 10);
            ++g_throws;
        }
        ++frame;
    };
    SceneFrame scene;
    ui::UiFrame ui;
    for (auto _ : state) {
        steer();
        abilities();
        h.runtime().frame(Engine::kFixedDeltaTime);
        buildSceneFrame(scene, 16.0f / 9.0f);
        ui::buildUi(ui, {1280, 720});
        benchmark::DoNotOptimize(scene.view_[0].data());
        benchmark::DoNotOptimize(ui.vertices.data());
    }
    g_flying = hero->isFlying;
}

}  // namespace

BENCHMARK(hero_abilities_frame_cpu)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("figure: hero_abilities_frame_cpu = %.0f us (goal <= 1000; level %d, %d enemies, %s, %d smashes, %d cars thrown)\n",
                reporter.cpu["hero_abilities_frame_cpu/min_time:2.000"], g_level, g_enemies,
                g_flying ? "flying" : "NOT flying", g_smashes, g_throws);
    return 0;
}
