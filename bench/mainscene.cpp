// The level scene "MainScene" as the game runs it, headless:
//   mainscene_frame_cpu_heaviest_level  the whole CPU side of one frame on the
//       heaviest level (most enemies, its hidden groups woken), every enemy
//       chasing the hero: update, physics, navigation, animation, the 3D
//       frame's gathering and the interface mesh. One physics step per frame.
//   mainscene_load_warm / _fresh  loading "MainScene" with its twenty levels
//       until its first frame is done, in a new runtime each time: warm with
//       the navmesh kept on disk by an earlier run, fresh as on a first install
//       (no navmesh kept on disk: the ones shipped under assets/navmesh are
//       read), and, for comparison, a first run without the shipped ones.
#include <benchmark/benchmark.h>

#include "Figures.h"
#include "HeaviestLevel.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/Harness.h"
#include "platform/nav/NavWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneLoader.h"

using namespace mecha;

namespace {

int g_enemies = 0, g_chasing = 0, g_level = 0;

void mainscene_frame_cpu_heaviest_level(benchmark::State& state) {
    bench::HeaviestChase chase;
    g_level = chase.level;
    if (!chase.loaded()) {
        state.SkipWithError(chase.error().c_str());
        return;
    }
    g_enemies = int(chase.enemies.size());
    chase.runStreet();
    for (int i = 0; i < 120; ++i) chase.frame();
    for (auto _ : state) {
        chase.frame();
        chase.gather();
    }
    g_chasing = chase.chasing();
}

// One load of "MainScene" and its first frame, in a new runtime.
double loadOnce(bool fresh, const std::string& cacheDir, bool shipped = true) {
    // A new process: nothing compiled, no navmesh in memory.
    NavWorld::clearCache();
    clearTemplateCache();
    if (fresh) std::filesystem::remove_all(cacheDir);
    NavWorld::setCacheDir(cacheDir);
    Harness h;
    if (!shipped) NavWorld::setShippedDir("");
    prefs().setInt("CurrentLevel", 20);
    auto t = std::chrono::steady_clock::now();
    h.load("MainScene");
    h.frames(1);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

const std::string& cacheDir() {
    static const std::string dir = std::filesystem::temp_directory_path() / "mecha-bench-navmesh";
    return dir;
}

void mainscene_load_warm(benchmark::State& state) {
    loadOnce(true, cacheDir());  // an earlier run kept the navmesh on disk
    for (auto _ : state) state.SetIterationTime(loadOnce(false, cacheDir()) / 1000.0);
}

void mainscene_load_fresh(benchmark::State& state) {
    for (auto _ : state) {
        double ms = loadOnce(true, cacheDir());
        state.SetIterationTime(ms / 1000.0);
    }
}

// What shipping the navmeshes saves: a first run that has to build them.
void mainscene_load_fresh_unshipped(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(loadOnce(true, cacheDir(), /*shipped=*/false) / 1000.0);
}

}  // namespace

BENCHMARK(mainscene_frame_cpu_heaviest_level)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(bench::kRepeats);
BENCHMARK(mainscene_load_warm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8)->Repetitions(bench::kRepeats);
BENCHMARK(mainscene_load_fresh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5)->Repetitions(bench::kRepeats);
BENCHMARK(mainscene_load_fresh_unshipped)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::filesystem::remove_all(cacheDir());
    std::printf("figure: mainscene_frame_cpu_heaviest_level = %.0f us (goal <= 1000; median of 5; level %d, %d enemies, %d chasing)\n",
                reporter.medianCpu("mainscene_frame_cpu_heaviest_level"), g_level, g_enemies, g_chasing);
    std::printf("figure: mainscene_load_warm = %.1f ms (goal <= 60; median of 5 x 8 loads)\n",
                reporter.medianReal("mainscene_load_warm"));
    std::printf("figure: mainscene_load_fresh = %.1f ms (goal <= 120; median of 5 x 5 loads)\n",
                reporter.medianReal("mainscene_load_fresh"));
    std::printf("figure: mainscene_load_fresh_unshipped = %.1f ms (without the shipped navmeshes)\n",
                reporter.medianReal("mainscene_load_fresh_unshipped"));
    return 0;
}
