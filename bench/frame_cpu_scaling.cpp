// Whether a frame's CPU cost grows with the world and no faster: the whole CPU
// side of a frame (the frame's steps, the 3D gather and the interface mesh,
// headless, as with a window) of the same city at 5,000 and at 200,000
// objects, in ns per object. The two sizes take turns in one loop, each turn
// in a fresh runtime, and the figure is the median over the turns of the
// ratio within each turn.
#include <benchmark/benchmark.h>

#include "Figures.h"
#include "Robust.h"

#include <cstdio>
#include <vector>

#include "BenchScenes.h"

using namespace mecha;

namespace {

constexpr int kSmall = 5000, kLarge = 200000, kMiddle = 50000;
constexpr int kTurns = 7;
std::vector<double> g_small, g_middle, g_large, g_ratio;
int g_objects[3] = {};

std::unique_ptr<Runtime> gatheringRuntime() {
    RuntimeOptions o;
    o.assetDir = "/nonexistent";
    o.registerGameTypes = registerAllComponents;
    o.presentation.headless = true;
    o.presentation.gatherHeadless = true;
    std::string error;
    return Runtime::create(std::move(o), error);
}

// ns of thread CPU time per object per frame, over enough frames for ~60 ms.
double nsPerObject(int objects, int* made) {
    auto rt = gatheringRuntime();
    bench::buildScalingWorld(rt->engine(), objects);
    for (int i = 0; i < 5; ++i) rt->frame(1.0f / 60);
    const int n = int(rt->engine().objectCount());
    *made = n;
    const int frames = std::max(8, 12000000 / n);
    const double t0 = bench::threadCpuSeconds();
    for (int i = 0; i < frames; ++i) rt->frame(1.0f / 60);
    const double t = bench::threadCpuSeconds() - t0;
    return t * 1e9 / frames / n;
}

void frame_cpu_per_object(benchmark::State& state) {
    for (auto _ : state) {
        for (int turn = 0; turn < kTurns; ++turn) {
            const double small = nsPerObject(kSmall, &g_objects[0]);
            const double large = nsPerObject(kLarge, &g_objects[2]);
            g_small.push_back(small);
            g_large.push_back(large);
            g_ratio.push_back(large / small);
            if (turn < 3) g_middle.push_back(nsPerObject(kMiddle, &g_objects[1]));
        }
    }
}
BENCHMARK(frame_cpu_per_object)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("figure: frame_cpu_per_object_5k = %.1f ns (median of %d, %d objects)\n", bench::median(g_small),
                int(g_small.size()), g_objects[0]);
    std::printf("figure: frame_cpu_per_object_50k = %.1f ns (median of %d, %d objects)\n", bench::median(g_middle),
                int(g_middle.size()), g_objects[1]);
    std::printf("figure: frame_cpu_per_object_200k = %.1f ns (median of %d, %d objects)\n", bench::median(g_large),
                int(g_large.size()), g_objects[2]);
    std::printf("figure: frame_cpu_per_object_200k_vs_5k = %.2f ratio (goal <= 1.5; median of %d interleaved turns)\n",
                bench::median(g_ratio), int(g_ratio.size()));
    return 0;
}
