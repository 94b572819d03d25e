// CPU time our renderer spends per frame gathering a 2000-mesh city into
// instanced draw lists (culling, matrices, per-shape batches), headless. The
// meshes sit as deep in the hierarchy as the real city's do (measured on the
// main menu's city before the run).
#include <benchmark/benchmark.h>

#include "Figures.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "BenchScenes.h"
#include "app/GameComponents.h"
#include "platform/host/Runtime.h"
#include "platform/log/Log.h"
#include "platform/render/SceneFrame.h"

using namespace mecha;

namespace {
int g_calls = 0, g_meshes = 0;
std::map<int, int> g_depths;  // the real city's meshes by depth

std::unique_ptr<Runtime> headless(const std::string& assetDir) {
    RuntimeOptions o;
    o.assetDir = assetDir;
    o.registerGameTypes = registerAllComponents;
    std::string error;
    return Runtime::create(std::move(o), error);
}

void city_2000_meshes_cpu(benchmark::State& state) {
    auto rt = headless("/nonexistent");
    Engine& e = rt->engine();
    bench::buildCity(e, 2000, g_depths);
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
    {
        auto rt = headless(MECHA_ASSET_DIR);
        if (rt->engine().loadSceneNow("MainMenu")) g_depths = bench::meshDepths();
    }
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ms = reporter.cpu.empty() ? 0 : reporter.cpu.begin()->second;
    std::printf("figure: city_2000_meshes_cpu = %.2f ms (goal < 2 ms per frame, %d meshes)\n", ms, g_meshes);
    std::printf("figure: city_2000_meshes_draw_calls = %d calls\n", g_calls);
    std::string depths;
    for (auto& [d, n] : g_depths) depths += (depths.empty() ? "" : ", ") + std::to_string(n) + " at " + std::to_string(d);
    std::printf("city_2000_meshes_cpu: meshes placed by the main menu city's depths (%s)\n", depths.c_str());
    return 0;
}
