// One frame of a level: 20 enemies chasing the hero on the navmesh, 50 rigid
// bodies, the hero, the car and the city. Physics, navigation, AI, animation
// and our runtime, headless, each frame with one physics step in it.
#include "GameplayLevel.h"

using namespace mecha;

namespace {
int g_chasing = 0;

void level_step_20_enemies(benchmark::State& state) {
    bench::GameplayLevel level;
    for (auto _ : state) level.frame();
    g_chasing = level.chasing();
    state.counters["chasing"] = g_chasing;
}
}  // namespace

BENCHMARK(level_step_20_enemies)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("figure: level_step_20_enemies = %.3f ms (goal <= 2)\n",
                reporter.time["level_step_20_enemies/min_time:2.000"]);
    std::printf("figure: level_step_20_enemies_chasing = %d enemies\n", g_chasing);
    return 0;
}
