// What our platform adds on top of the libraries: the gameplay level's frame
// time set against the time spent inside Bullet's and Detour's own calls in the
// same frames (stepping, ray tests, crowd update, path queries).
#include "GameplayLevel.h"
#include "platform/time/LibraryClock.h"

using namespace mecha;

namespace {
double g_total = 0, g_bullet = 0, g_detour = 0;
long g_frames = 0;

void platform_overhead_vs_libraries(benchmark::State& state) {
    bench::GameplayLevel level;
    if (!level.loaded()) {
        state.SkipWithError("the level did not load");
        return;
    }
    libclock::reset();
    double total = 0;
    long frames = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        level.frame();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    g_total = total;
    g_bullet = libclock::totals().bullet;
    g_detour = libclock::totals().detour;
    g_frames = frames;
    state.counters["ratio"] = total / (g_bullet + g_detour);
}
}  // namespace

BENCHMARK(platform_overhead_vs_libraries)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ms = 1000.0 / double(g_frames ? g_frames : 1);
    std::printf("figure: platform_overhead_vs_libraries = %.2f ratio (goal <= 1.5)\n",
                g_total / (g_bullet + g_detour));
    std::printf("figure: level_frame_total = %.3f ms\n", g_total * ms);
    std::printf("figure: level_frame_in_bullet = %.3f ms\n", g_bullet * ms);
    std::printf("figure: level_frame_in_detour = %.3f ms\n", g_detour * ms);
    return 0;
}
