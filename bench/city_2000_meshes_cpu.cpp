// CPU time our renderer spends per frame gathering a 2000-mesh city into
// instanced draw lists (culling, matrices, per-shape batches), headless, and
// how that time changes when the same meshes hang deeper in the hierarchy.
#include <benchmark/benchmark.h>

#include "Figures.h"

#include <cstdio>

#include "BenchScenes.h"
#include "platform/log/Log.h"
#include "platform/render/SceneFrame.h"

using namespace mecha;

namespace {
int g_calls = 0, g_meshes = 0;

// range(0): how deep each mesh hangs below the top of the scene.
void city_2000_meshes_cpu(benchmark::State& state) {
    auto rt = bench::emptyRuntime();
    bench::buildCity(rt->engine(), 2000, int(state.range(0)));
    SceneFrame f;
    for (auto _ : state) {
        buildSceneFrame(f, 16.0f / 9.0f);
        benchmark::DoNotOptimize(f.view_[0].data());
    }
    g_calls = f.drawCalls();
    g_meshes = f.meshes;
}
// Depth 4 is the game's city; depth 12 shows gathering does not grow with depth
// (world transforms are cached, not walked up the hierarchy per mesh).
BENCHMARK(city_2000_meshes_cpu)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond)->Repetitions(bench::kRepeats);

}  // namespace

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ms = reporter.medianCpu("city_2000_meshes_cpu/4");
    const double deep = reporter.medianCpu("city_2000_meshes_cpu/12");
    std::printf("figure: city_2000_meshes_cpu = %.2f ms (goal < 2 ms per frame, %d meshes at depth 4)\n", ms, g_meshes);
    std::printf("figure: city_gather_depth_12_vs_4 = %.2f (goal <= 1.15)\n", ms > 0 ? deep / ms : 0);
    std::printf("figure: city_2000_meshes_draw_calls = %d calls\n", g_calls);
    return 0;
}
