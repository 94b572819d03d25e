// On a phone the level's frame is bound by the GPU's fill, not by our CPU
// side. This measures the GPU time of one frame of the heaviest level (its
// hidden groups shown, the hero mid-street, the whole interface on top)
// against the GPU time of one full-screen quad drawn with the same lit shader
// at the same resolution, both with glFinish around the draw, in one run.
// Needs a display (xvfb-run -a -s "-screen 0 1280x720x24"); without one it
// says so and reports nothing.
#include <benchmark/benchmark.h>

#include "Figures.h"
#include "HeaviestLevel.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/Harness.h"
#include "level/LevelController.h"
#include "platform/host/Runtime.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Gl.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/SceneFrame.h"
#include "platform/ui/UiMesh.h"

using namespace mecha;

namespace {
double g_level = 0, g_quad = 0, g_coverage = 0;
int g_calls = 0, g_shadow = 0, g_levelNumber = 0;
std::string g_renderer;

double timed(const std::function<void()>& draw) {
    glFinish();
    auto t = std::chrono::steady_clock::now();
    draw();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void level_gpu_vs_fullscreen_quad(benchmark::State& state) {
    g_levelNumber = bench::heaviestLevel();
    Harness h(defaultAssetDir(), false, /*window=*/true);
    if (h.runtime().presentation().headless()) {
        state.SkipWithError("no window");
        return;
    }
    if (!bench::openLevel(h, g_levelNumber)) {
        state.SkipWithError(h.engine().fatalError().c_str());
        return;
    }
    h.frames(60);
    const int w = h.runtime().presentation().width(), hgt = h.runtime().presentation().height();
    GlRenderer renderer;
    std::string error;
    if (!renderer.init(false, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    g_renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    SceneFrame scene;
    ui::UiFrame ui;
    double level = 0, quad = 0;
    int n = 0;
    for (auto _ : state) {
        h.frames(1);
        buildSceneFrame(scene, float(w) / float(hgt));
        ui::buildUi(ui, {float(w), float(hgt)});
        level += timed([&] { renderer.draw(scene, ui, w, hgt); });
        g_calls = renderer.drawCalls();
        quad += timed([&] { renderer.drawReferenceQuad(scene, w, hgt); });
        ++n;
    }
    // The yardstick must cover the screen: count the pixels it left black.
    Bitmap pixels;
    renderer.drawReferenceQuad(scene, w, hgt);
    if (renderer.readPixels(w, hgt, pixels)) {
        long black = 0;
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x) {
                const uint8_t* p = pixels.at(x, y);
                black += p[0] + p[1] + p[2] == 0;
            }
        g_coverage = 1.0 - double(black) / (double(w) * hgt);
    }
    g_level = level / n;
    g_quad = quad / n;
    g_shadow = GlRenderer::kShadowSize;
}
BENCHMARK(level_gpu_vs_fullscreen_quad)->Unit(benchmark::kMillisecond)->Iterations(40);
}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::printf("level_gpu: no DISPLAY, skipped (run under xvfb-run -a -s \"-screen 0 1280x720x24\")\n");
        return 0;
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    bench::initialize(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_quad <= 0) return 0;
    std::printf("figure: level_gpu_frame = %.2f ms (level %d, %s, 1280x720, %d draw calls, shadow map %d)\n", g_level,
                g_levelNumber, g_renderer.c_str(), g_calls, g_shadow);
    std::printf("figure: level_gpu_fullscreen_quad = %.2f ms (%.0f%% of the pixels covered)\n", g_quad, g_coverage * 100);
    std::printf("figure: level_gpu_vs_fullscreen_quad = %.2f ratio (goal <= 4)\n", g_level / g_quad);
    return 0;
}
