// A cold navmesh build of the heaviest level of "MainScene" (its hidden groups
// shown): Recast from the scene's static colliders to a Detour mesh and crowd,
// as the first visit pays it where no baked navmesh is found.
#include "HeaviestLevel.h"
#include "Figures.h"
#include "platform/host/Runtime.h"
#include "platform/nav/NavWorld.h"

#include <cstdio>

using namespace mecha;

namespace {
int g_polygons = 0, g_level = 0;

void navmesh_build_level(benchmark::State& state) {
    g_level = bench::heaviestLevel();
    Harness harness;
    if (!bench::openLevel(harness, g_level)) {
        state.SkipWithError(harness.engine().fatalError().c_str());
        return;
    }
    // Cold every time: neither the shipped meshes nor a kept one are read.
    NavWorld::setShippedDir("");
    NavWorld::setCacheDir("");
    NavWorld& navigation = harness.runtime().navigation();
    NavGeometry geometry = NavWorld::gatherStaticGeometry();
    for (auto _ : state) {
        NavWorld::clearCache();
        navigation.build(geometry);
    }
    if (navigation.lastSource() != NavWorld::Source::Built) state.SkipWithError("the navmesh was not built");
    g_polygons = navigation.polygonCount();
}
}  // namespace

BENCHMARK(navmesh_build_level)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("figure: navmesh_build_level = %.1f ms (level %d)\n", reporter.time["navmesh_build_level/iterations:20"],
                g_level);
    std::printf("figure: navmesh_level_polygons = %d polygons\n", g_polygons);
    return 0;
}
