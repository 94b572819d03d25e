// Our CPU time per frame (gathering the 3D frame and the interface mesh)
// against the GL driver's time for the same draw calls (the GL calls plus
// waiting for them to finish), in one run over the same frames: the 2000-mesh
// city under a 500-element interface. Needs a display (xvfb-run on servers);
// without one it says so and reports nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "BenchScenes.h"
#include "app/GameComponents.h"
#include "platform/log/Log.h"
#include "platform/render/Gl.h"
#include "platform/host/Runtime.h"
#include "platform/render/Presentation.h"

using namespace mecha;

namespace {
double g_ours = 0, g_driver = 0;
int g_calls = 0;
std::string g_renderer;

void render_cpu_vs_driver(benchmark::State& state) {
    RuntimeOptions ro;
    ro.assetDir = "/nonexistent";
    ro.registerGameTypes = registerAllComponents;
    ro.presentation = {.headless = false, .vsync = false, .audio = false};
    std::string error;
    auto rt = Runtime::create(std::move(ro), error);
    if (!rt) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine& e = rt->engine();
    Presentation* p = &rt->presentation();
    bench::buildCity(e, 2000);
    bench::buildInterface(e, 500);
    g_renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    double ours = 0, driver = 0;
    int n = 0;
    for (auto _ : state) {
        rt->frame(1.0f / 60);
        auto t = std::chrono::steady_clock::now();
        glFinish();
        double finish = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
        ours += p->stats().buildMs;
        driver += p->stats().submitMs + finish;
        ++n;
        p->present();
    }
    g_ours = ours / n;
    g_driver = driver / n;
    g_calls = p->stats().drawCalls;
}
BENCHMARK(render_cpu_vs_driver)->Unit(benchmark::kMillisecond)->Iterations(60);
}  // namespace

int main(int argc, char** argv) {
    registerAllComponents();
    logcapture::setEcho(false);
    if (!std::getenv("DISPLAY")) {
        std::printf("render_cpu_vs_driver: no DISPLAY, skipped (run under xvfb-run -a -s \"-screen 0 1280x720x24\")\n");
        return 0;
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_calls == 0) return 0;
    std::printf("figure: render_cpu_ours = %.2f ms (goal well under the driver's)\n", g_ours);
    std::printf("figure: render_cpu_driver = %.2f ms (%s)\n", g_driver, g_renderer.c_str());
    std::printf("figure: render_cpu_vs_driver = %.2f ratio (goal < 0.5)\n", g_ours / g_driver);
    std::printf("figure: render_draw_calls = %d calls\n", g_calls);
    return 0;
}
