// CPU time our renderer spends per frame gathering a 2000-mesh city into
// instanced draw lists (culling, matrices, per-shape batches), headless.
#include <benchmark/benchmark.h>

#include "Figures.h"

#include <cstdio>

#include "BenchScenes.h"
#include "app/GameComponents.h"
#include "platform/log/Log.h"
#include "platform/render/SceneFrame.h"

using namespace mecha;

namespace {
int g_calls = 0, g_meshes = 0;

void city_2000_meshes_cpu(benchmark::State& state) {
    Engine e("/nonexistent");
    bench::buildCity(e, 2000);
    SceneFrame f;
    for (auto _ : state) {
        buildSceneFrame(f, 16.0f / 9.0f);
        benchmark::DoNotOptimize(f.view_[0].data());
    }
    g_calls = f.drawCalls();
    g_meshes = f.meshes;
}
BENCHMARK(city_2000_meshes_cpu)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ms = reporter.cpu.empty() ? 0 : reporter.cpu.begin()->second;
    std::printf("figure: city_2000_meshes_cpu = %.2f ms (goal < 2 ms per frame, %d meshes)\n", ms, g_meshes);
    std::printf("figure: city_2000_meshes_draw_calls = %d calls\n", g_calls);
    return 0;
}
