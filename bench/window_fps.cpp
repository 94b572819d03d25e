// Frames per second of the real window, as a player sees them: the game's own
// frame (every step, the 3D view, the interface) drawn into a shown window and
// swapped, for the main menu and levels 1, 6, 11, 18 and 20 (as a player finds
// them once the instructions are closed), at 1280x720 and at a phone's
// 2400x1080. Each figure is the median of 600 frames after a warm-up, timed
// from one swap to the next. `window_fps_min_2400x1080` is the lowest median of
// the levels at 2400x1080. Every figure is taken at the default quality, as
// the game chooses it on this device (a fresh store: the window starts at high
// and steps down over its first seconds while it cannot keep 60 frames a
// second; the warm-up lasts until the choice has held for a while), and the
// levels at 2400x1080 once more at high quality (`..._high`).
//
// Needs a display at least 2400x1080 (scripts/run-benchmarks starts one:
// xvfb-run -a -s "-screen 0 2400x1080x24"); without one it says so and
// reports nothing. MECHA_WINDOW_SCENES=MainMenu,Level6 and
// MECHA_WINDOW_SIZES=2400x1080 measure a subset while working on a scene.
// MECHA_WINDOW_PASSES=1 then also times 200 more frames pass by pass (the
// renderer waits for the driver after each one) and prints where they went,
// in wall time and in the processor time of all threads (which, on the
// software renderer, holds still on a busy machine);
// MECHA_WINDOW_SHOTS=DIR writes each scene's last frame there as a PNG.
#include <benchmark/benchmark.h>

#include "Figures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "platform/host/Runtime.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Gl.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Presentation.h"
#include "platform/render/Quality.h"

using namespace mecha;

namespace {

constexpr int kFrames = 600, kWarmup = 90;

struct Size {
    int w, h;
    std::string name() const { return std::to_string(w) + "x" + std::to_string(h); }
};

struct Figure {
    double fps;
    Quality quality;
};
std::map<std::string, Figure> g_fps;  // "<scene>_<size>[_high]" -> median frames per second
std::string g_renderer;

std::vector<std::string> listFromEnv(const char* name, std::vector<std::string> all) {
    const char* v = std::getenv(name);
    if (!v || !*v) return all;
    std::vector<std::string> out;
    std::stringstream s(v);
    for (std::string item; std::getline(s, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

// Loads the scene as a player reaches it; false when it does not load.
bool open(Harness& h, const std::string& scene) {
    if (scene == "MainMenu") return h.load("MainMenu");
    const int level = std::atoi(scene.c_str() + 5);  // "LevelN"
    prefs().setInt("CurrentLevel", level);
    if (!h.load("MainScene")) return false;
    h.frames(1);
    h.tap("/Canvas/InstructionPanel/Box/Continue");
    return true;
}

void window_fps(benchmark::State& state, std::string scene, Size size, bool high) {
    Harness h(defaultAssetDir(), false, /*window=*/true, size.w, size.h, /*shown=*/true);
    Presentation& p = h.runtime().presentation();
    if (p.headless()) {
        state.SkipWithError("no window");
        return;
    }
    if (!open(h, scene)) {
        state.SkipWithError(h.engine().fatalError().c_str());
        return;
    }
    if (g_renderer.empty()) g_renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    p.setQuality(high ? std::optional(Quality::High) : std::nullopt);
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    ms.reserve(kFrames);
    for (auto _ : state) {
        ms.clear();
        h.frames(kWarmup);
        // The measured default settles first: no step for three windows of frames.
        for (int quiet = 0, n = 0; quiet < 3 * QualityChooser::kWindowFrames && n < 600; ++n, ++quiet) {
            const Quality before = p.quality();
            h.frames(1);
            if (p.quality() != before) quiet = 0;
        }
        auto last = Clock::now();
        for (int i = 0; i < kFrames; ++i) {
            h.frames(1);  // the previous frame swapped, this one drawn
            auto now = Clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
    }
    const std::string key = scene + "_" + size.name() + (high ? "_high" : "");
    if (const char* passes = std::getenv("MECHA_WINDOW_PASSES"); passes && *passes == '1' && p.renderer()) {
        GlRenderer& r = *p.renderer();
        r.setPassTiming(true);
        h.frames(200);
        const GlRenderer::PassTimes t = r.passTimes();
        r.setPassTiming(false);
        static const char* names[] = {"other", "shadow", "mesh", "sky", "faded", "upscale", "ui"};
        const int n = std::max(t.frames, 1);
        double cpu = 0;
        std::printf("passes %s (%s, wall ms a frame):", key.c_str(), qualityName(p.quality()));
        for (int i = 0; i < GlRenderer::PassTimes::count; ++i) std::printf(" %s %.2f", names[i], t.ms[i] / n);
        std::printf("\npasses %s (%s, cpu ms a frame, all threads):", key.c_str(), qualityName(p.quality()));
        for (int i = 0; i < GlRenderer::PassTimes::count; ++i) {
            std::printf(" %s %.1f", names[i], t.cpuMs[i] / n);
            cpu += t.cpuMs[i] / n;
        }
        std::printf(" total %.1f\n", cpu);
        std::printf("passes %s: shadow %.0f instances %.0f vertices, view %.0f instances %.0f vertices\n", key.c_str(),
                    t.instances[1] / n, t.vertices[1] / n, t.instances[2] / n, t.vertices[2] / n);
    }
    if (const char* dir = std::getenv("MECHA_WINDOW_SHOTS"); dir && *dir) {
        std::string error;
        if (!h.screenshot(std::string(dir) + "/" + key + ".png", error)) std::printf("screenshot: %s\n", error.c_str());
    }
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    const double median = ms[ms.size() / 2];
    g_fps[key] = {1000.0 / median, p.quality()};
    state.counters["fps"] = 1000.0 / median;
    state.counters["drawn_w"] = p.width();
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::printf("window_fps: no DISPLAY, skipped (run under xvfb-run -a -s \"-screen 0 2400x1080x24\")\n");
        return 0;
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    const auto scenes = listFromEnv("MECHA_WINDOW_SCENES", {"MainMenu", "Level1", "Level6", "Level11", "Level18", "Level20"});
    std::vector<Size> sizes;
    for (const std::string& s : listFromEnv("MECHA_WINDOW_SIZES", {"1280x720", "2400x1080"})) {
        Size z{};
        if (std::sscanf(s.c_str(), "%dx%d", &z.w, &z.h) == 2) sizes.push_back(z);
    }
    const char* highEnv = std::getenv("MECHA_WINDOW_HIGH");
    const bool withHigh = !highEnv || std::string(highEnv) != "0";
    for (bool high : {false, true})
        for (const Size& z : sizes)
            for (const std::string& scene : scenes) {
                if (high && (!withHigh || z.name() != "2400x1080" || scene == "MainMenu")) continue;
                benchmark::RegisterBenchmark(("window_fps/" + scene + "/" + z.name() + (high ? "/high" : "")).c_str(),
                                             [scene, z, high](benchmark::State& st) { window_fps(st, scene, z, high); })
                    ->Iterations(1)
                    ->Unit(benchmark::kSecond);
            }
    bench::initialize(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_fps.empty()) return 0;
    auto endsWith = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    Figure lowest{1e9, Quality::High}, lowestHigh{1e9, Quality::High};
    for (const auto& [key, f] : g_fps) {
        std::printf("figure: window_fps_%s = %.1f fps (median of %d frames at %s quality, %s)\n", key.c_str(), f.fps,
                    kFrames, qualityName(f.quality), g_renderer.c_str());
        if (key.rfind("Level", 0) != 0) continue;
        if (endsWith(key, "_2400x1080") && f.fps < lowest.fps) lowest = f;
        if (endsWith(key, "_2400x1080_high") && f.fps < lowestHigh.fps) lowestHigh = f;
    }
    if (lowest.fps < 1e9)
        std::printf("figure: window_fps_min_2400x1080 = %.1f fps (lowest median of the levels, at the default quality: "
                    "%s there; goal >= 60)\n", lowest.fps, qualityName(lowest.quality));
    if (lowestHigh.fps < 1e9)
        std::printf("figure: window_fps_min_2400x1080_high = %.1f fps (the same at high quality)\n", lowestHigh.fps);
    return 0;
}
