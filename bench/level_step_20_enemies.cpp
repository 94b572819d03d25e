// One frame of a level: 20 enemies chasing the hero on the navmesh, 50 rigid
// bodies, the hero, the car and the city. Physics, navigation, AI, animation
// and our runtime, headless, each frame with one physics step in it. Crates
// that come to rest sleep as they would in play; the second figure keeps all
// 50 awake, the worst case.
#include "GameplayLevel.h"

using namespace mecha;

namespace {
int g_chasing = 0;
double g_moving = 0;

void level_step_20_enemies(benchmark::State& state) {
    bench::GameplayLevel level;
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
    state.counters["chasing"] = g_chasing;
}
void level_step_20_enemies_awake_bodies(benchmark::State& state) {
    bench::GameplayLevel level;
    for (auto _ : state) {
        level.keepCratesAwake();
        level.frame();
    }
}
}  // namespace

BENCHMARK(level_step_20_enemies)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(level_step_20_enemies_awake_bodies)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("figure: level_step_20_enemies = %.3f ms (goal <= 2)\n",
                reporter.time["level_step_20_enemies/min_time:2.000"]);
    std::printf("figure: level_step_20_enemies_chasing = %d enemies\n", g_chasing);
    std::printf("figure: level_step_20_enemies_awake_bodies = %.3f ms (goal <= 2)\n",
                reporter.time["level_step_20_enemies_awake_bodies/min_time:2.000"]);
    std::printf("figure: level_step_crates_moving = %.1f of 50 bodies on average\n", g_moving);
    return 0;
}
