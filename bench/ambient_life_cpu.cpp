// What the city's life costs the CPU each frame on the heaviest level, its
// enemies after the hero: the whole frame (update, physics, navigation,
// animation, the 3D frame's gathering and the interface mesh) with the
// passers-by walking against the same frame with them hidden, and likewise
// with all of it (passers-by, traffic and birds). The two sides take turns in
// one loop, in this thread's CPU time; the figure is the median difference.
// Passers-by far from the hero are not drawn or posed (AmbientWalker), so the
// figure is what the ones near it cost.
//   ambient_life_frames  the turns; the figures are printed after the run.
#include <benchmark/benchmark.h>

#include "Figures.h"
#include "HeaviestLevel.h"
#include "Robust.h"

#include <cstdio>

#include "platform/character/AmbientWalker.h"
#include "platform/render/RenderComponents.h"

using namespace mecha;

namespace {

std::vector<double> g_with, g_withoutPeople, g_withoutLife;
int g_people = 0, g_shown = 0, g_meshes = 0, g_level = 0;

void ambient_life_frames(benchmark::State& state) {
    bench::HeaviestChase chase;
    g_level = chase.level;
    if (!chase.loaded()) {
        state.SkipWithError(chase.error().c_str());
        return;
    }
    SceneObject* people = chase.h.find("/People");
    SceneObject* traffic = chase.h.find("/Life");
    SceneObject* birds = chase.h.find("/City/Birds");
    if (!people || !traffic || !birds) {
        state.SkipWithError("MainScene has no /People, /Life or /City/Birds");
        return;
    }
    g_people = int(people->childCount());
    chase.runStreet();
    for (int i = 0; i < 120; ++i) chase.frame();
    auto show = [&](bool p, bool rest) {
        people->setActive(p);
        traffic->setActive(rest);
        birds->setActive(rest);
    };
    auto frame = [&] {
        chase.frame();
        chase.gather();
    };
    for (auto _ : state) {
        auto t = bench::inTurns(25, 30, {[&] { show(true, true), frame(); }, [&] { show(false, true), frame(); },
                                         [&] { show(false, false), frame(); }});
        g_with.insert(g_with.end(), t[0].begin(), t[0].end());
        g_withoutPeople.insert(g_withoutPeople.end(), t[1].begin(), t[1].end());
        g_withoutLife.insert(g_withoutLife.end(), t[2].begin(), t[2].end());
    }
    show(true, true);
    chase.frame();
    g_shown = 0;
    for (SceneObject* p : people->children()) g_shown += p->get<AmbientWalker>()->shown();
    g_meshes = int(people->getAllInChildren<MeshRenderer>().size());
}
BENCHMARK(ambient_life_frames)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(bench::kRepeats);

// The median over turns of a[i] - b[i], in microseconds.
double medianDifferenceUs(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> d;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) d.push_back((a[i] - b[i]) * 1e6);
    return bench::median(d);
}

}  // namespace

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("figure: pedestrians_frame_cpu = %.0f us (goal <= 100 us per frame; median of %zu turns; level %d, "
                "%d of %d passers-by near the hero, drawn: %d meshes)\n",
                medianDifferenceUs(g_with, g_withoutPeople), g_with.size(), g_level, g_shown, g_people, g_meshes);
    std::printf("figure: ambient_life_frame_cpu = %.0f us (goal <= 150 us per frame; passers-by, traffic and birds)\n",
                medianDifferenceUs(g_with, g_withoutLife));
    std::printf("figure: ambient_life_level_frame_cpu = %.0f us (the whole frame with all of it; median)\n",
                bench::median(g_with) * 1e6);
    return 0;
}
