// The whole CPU side of a real frame of a real scene, headless: the frame's
// steps (input, native host, inbox, downloads, physics, components, sequences)
// plus gathering the 3D frame and building the interface mesh, exactly as the
// window's render step does them, with no GL. One figure per scene, in µs.
#include <benchmark/benchmark.h>

#include "Figures.h"

#include <cstdio>
#include <map>
#include <string>

#include "app/GameComponents.h"
#include "platform/host/Runtime.h"
#include "platform/native/NativeHost.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/ProcessState.h"

using namespace mecha;

namespace {

struct Seen {
    int meshes = 0, uiElements = 0;
};
std::map<std::string, Seen> g_seen;

void scene_frame_cpu(benchmark::State& state, const std::string& scene) {
    // A fresh run, as the player's first visit: no stored progress, the desktop host.
    processstate::resetAll();
    setPrefs(Prefs::inMemory());
    setNativeHost(std::make_unique<DesktopHost>());
    RuntimeOptions o;
    o.assetDir = MECHA_ASSET_DIR;
    o.registerGameTypes = registerAllComponents;
    o.presentation.headless = true;
    o.presentation.gatherHeadless = true;
    std::string error;
    auto rt = Runtime::create(std::move(o), error);
    if (!rt || !rt->engine().loadSceneNow(scene)) {
        state.SkipWithError(rt ? rt->engine().fatalError().c_str() : error.c_str());
        return;
    }
    // A second of play first: start-up work done, glyphs in the atlas.
    for (int i = 0; i < 60; ++i) rt->frame(1.0f / 60);
    for (auto _ : state) rt->frame(1.0f / 60);
    if (rt->engine().sceneName() != scene) {
        state.SkipWithError(("the scene changed to " + rt->engine().sceneName()).c_str());
        return;
    }
    g_seen[scene] = {rt->presentation().stats().meshes, rt->presentation().stats().uiElements};
}

}  // namespace

BENCHMARK_CAPTURE(scene_frame_cpu, MainMenu, std::string("MainMenu"))->Unit(benchmark::kMicrosecond)->Repetitions(bench::kRepeats);
BENCHMARK_CAPTURE(scene_frame_cpu, LevelManager, std::string("LevelManager"))->Unit(benchmark::kMicrosecond)->Repetitions(bench::kRepeats);

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* scene : {"MainMenu", "LevelManager"}) {
        const std::string name = std::string("scene_frame_cpu/") + scene;
        if (!reporter.cpuRuns.count(name) || !g_seen.count(scene)) continue;
        std::printf("figure: scene_frame_cpu_%s = %.1f us (goal <= 150; median of 5; %d meshes, %d interface elements)\n", scene,
                    reporter.medianCpu(name), g_seen[scene].meshes, g_seen[scene].uiElements);
    }
    return 0;
}
