// The QA bot's whole run, headless, as CI would run it:
//   autoplay_levels_1_20  from the main menu of an empty store through the
//       shop, level select and the loading screens, all twenty levels won with
//       the player's controls. Wall time of the run; the game time it
//       simulated against the main thread's CPU time (how many times faster
//       than real time: time spent waiting for a core on a busy machine is
//       not the game's), and frames per second of that CPU time.
#include <benchmark/benchmark.h>

#include "Figures.h"

#include <chrono>
#include <cstdio>
#include <sstream>

#include "app/Autoplay.h"
#include "app/Harness.h"

using namespace mecha;

namespace {

double g_gameSeconds = 0, g_frames = 0, g_wall = 0;
int g_status = -1;

void autoplay_levels_1_20(benchmark::State& state) {
    for (auto _ : state) {
        Harness h;
        if (!h.load("MainMenu")) {
            state.SkipWithError(h.engine().fatalError().c_str());
            return;
        }
        std::ostringstream out;
        const double game0 = h.engine().time();
        const auto frames0 = h.engine().frameCount();
        const auto t0 = std::chrono::steady_clock::now();
        g_status = runAutoplay(h.runtime(), {1, 20}, out);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(wall);
        if (g_status != 0) {
            state.SkipWithError(("the bot lost: " + out.str()).c_str());
            return;
        }
        g_wall = wall;
        g_gameSeconds = h.engine().time() - game0;
        g_frames = double(h.engine().frameCount() - frames0);
    }
}

}  // namespace

BENCHMARK(autoplay_levels_1_20)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(bench::kRepeats);

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double wall = reporter.medianReal("autoplay_levels_1_20") / 1000.0;
    const double cpu = reporter.medianCpu("autoplay_levels_1_20") / 1000.0;
    std::printf("figure: autoplay_levels_1_20 = %.2f s (wall time of the whole run; %.0f s of game time, %.0f frames)\n",
                wall, g_gameSeconds, g_frames);
    std::printf("figure: autoplay_levels_1_20_speed = %.0f x real time (goal >= 100; median of %d, main thread CPU time; "
                "%.0f frames per second)\n",
                g_gameSeconds / (cpu > 0 ? cpu : 1), bench::kRepeats, g_frames / (cpu > 0 ? cpu : 1));
    return g_status == 0 ? 0 : 1;
}
