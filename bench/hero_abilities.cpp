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
#include "HeaviestLevel.h"

#include <cstdio>

#include "hero/HeroCharacter.h"
#include "hero/pick_script.h"
#include "platform/character/EnemyAI.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneLoader.h"

using namespace mecha;

namespace {

int g_enemies = 0, g_level = 0, g_smashes = 0, g_throws = 0;
bool g_flying = false;

void hero_abilities_frame_cpu(benchmark::State& state) {
    bench::HeaviestChase chase;
    g_level = chase.level;
    if (!chase.loaded()) {
        state.SkipWithError(chase.error().c_str());
        return;
    }
    Engine& e = chase.h.engine();
    const std::vector<EnemyAI*>& enemies = chase.enemies;
    for (EnemyAI* ai : enemies) ai->maxHealth = ai->health = 1e9f;  // struck all the time, never dead
    g_enemies = int(enemies.size());

    auto* hero = e.findWithTag("Player")->get<HeroCharacter>();
    hero->flyStaminaMove = 0;  // flies for as long as the run lasts
    chase.h.seconds(0.5);
    // Take off as a player does: a jump, then the fly toggle once in the air.
    hero->jump();
    for (int i = 0; i < 60 && !hero->isFlying; ++i) {
        chase.h.frames(1);
        if (!hero->grounded()) hero->Fly();
    }
    // Climb for a second (the up key held), then fly up and down the street above the chase.
    input().push(InputEvent::keyDown(Key::Space));
    chase.h.seconds(1.0);
    input().push(InputEvent::keyUp(Key::Space));
    chase.runStreet();
    for (int i = 0; i < 60; ++i) chase.frame();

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
    for (auto _ : state) {
        abilities();
        chase.frame();
        chase.gather();
    }
    g_flying = hero->isFlying;
}

}  // namespace

BENCHMARK(hero_abilities_frame_cpu)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(bench::kRepeats);

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("figure: hero_abilities_frame_cpu = %.0f us (goal <= 1000; median of 5; level %d, %d enemies, %s, %d smashes, %d cars thrown)\n",
                reporter.medianCpu("hero_abilities_frame_cpu"), g_level, g_enemies,
                g_flying ? "flying" : "NOT flying", g_smashes, g_throws);
    return 0;
}
