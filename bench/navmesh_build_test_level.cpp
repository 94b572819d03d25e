// A cold navmesh build of the test level: Recast from the level's static
// colliders to a Detour mesh and crowd, as the first visit to the level pays it.
#include "GameplayLevel.h"
#include "platform/host/Runtime.h"
#include "platform/nav/NavWorld.h"

using namespace mecha;

namespace {
int g_polygons = 0;

void navmesh_build_test_level(benchmark::State& state) {
    Harness harness(MECHA_ASSET_DIR);
    NavWorld& navigation = harness.runtime().navigation();
    harness.load("TestLevel");
    NavGeometry geometry = NavWorld::gatherStaticGeometry();
    for (auto _ : state) {
        NavWorld::clearCache();
        navigation.build(geometry);
    }
    g_polygons = navigation.polygonCount();
}
}  // namespace

BENCHMARK(navmesh_build_test_level)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("figure: navmesh_build_test_level = %.1f ms\n", reporter.time["navmesh_build_test_level/iterations:20"]);
    std::printf("figure: navmesh_test_level_polygons = %d polygons\n", g_polygons);
    return 0;
}
