// One frame of the heaviest level of "MainScene": 20 enemies chasing the hero
// on the navmesh, the level's loose bodies (its cars), the hero and the city.
// Physics, navigation, AI, animation and our runtime, headless, each frame
// with one physics step in it. Bodies that come to rest sleep as they would in
// play; the second figure keeps them all awake, the worst case.
#include "GameplayLevel.h"

using namespace mecha;

namespace {
int g_chasing = 0, g_enemies = 0, g_bodies = 0, g_level = 0;
double g_moving = 0;

void level_step_20_enemies(benchmark::State& state) {
    bench::GameplayLevel level;
    if (!level.loaded()) {
        state.SkipWithError("the level did not load");
        return;
    }
    long frames = 0, moving = 0;
    for (auto _ : state) {
        level.frame();
        if (++frames % 50 == 0) {
            state.PauseTiming();
            moving += level.awakeBodies();
            state.ResumeTiming();
        }
    }
    g_moving = frames >= 50 ? double(moving) / double(frames / 50) : 0;
    g_chasing = level.chasing();
    g_enemies = level.enemies();
    g_bodies = level.bodies();
    g_level = level.level();
    state.counters["chasing"] = g_chasing;
}
void level_step_20_enemies_awake_bodies(benchmark::State& state) {
    bench::GameplayLevel level;
    if (!level.loaded()) {
        state.SkipWithError("the level did not load");
        return;
    }
    for (auto _ : state) {
        level.keepBodiesAwake();
        level.frame();
    }
}
}  // namespace

BENCHMARK(level_step_20_enemies)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(bench::kRepeats);
BENCHMARK(level_step_20_enemies_awake_bodies)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(bench::kRepeats);

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("figure: level_step_20_enemies = %.3f ms (goal <= 2; CPU time, median of 5)\n",
                reporter.medianCpu("level_step_20_enemies"));
    std::printf("figure: level_step_20_enemies_chasing = %d enemies (of %d, level %d)\n", g_chasing, g_enemies, g_level);
    std::printf("figure: level_step_20_enemies_awake_bodies = %.3f ms (goal <= 2; CPU time, median of 5)\n",
                reporter.medianCpu("level_step_20_enemies_awake_bodies"));
    std::printf("figure: level_step_crates_moving = %.1f of %d bodies on average\n", g_moving, g_bodies);
    return 0;
}
