// CPU time per frame to lay out and tessellate an interface of 500 elements
// (images of every kind and labels in Chinese and Latin) into the batched
// interface mesh, headless.
#include <benchmark/benchmark.h>

#include "Figures.h"

#include <cstdio>

#include "BenchScenes.h"
#include "platform/log/Log.h"
#include "platform/ui/UiMesh.h"

using namespace mecha;

namespace {
int g_calls = 0, g_elements = 0;

void ui_500_elements_cpu(benchmark::State& state) {
    auto rt = bench::emptyRuntime();
    bench::buildInterface(rt->engine(), 500);
    ui::UiFrame f;
    ui::buildUi(f, {1280, 720});  // the first frame rasterises the glyphs
    for (auto _ : state) {
        ui::buildUi(f, {1280, 720});
        benchmark::DoNotOptimize(f.vertices.data());
    }
    g_calls = int(f.commands.size());
    g_elements = f.elements;
}
BENCHMARK(ui_500_elements_cpu)->Unit(benchmark::kMillisecond)->Repetitions(bench::kRepeats);

}  // namespace

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ms = reporter.firstCpu();
    std::printf("figure: ui_500_elements_cpu = %.3f ms (goal < 1 ms per frame; median of 5; %d elements)\n", ms, g_elements);
    std::printf("figure: ui_500_elements_draw_calls = %d calls\n", g_calls);
    return 0;
}
