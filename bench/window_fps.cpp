// Frames per second of the real window, as a player sees them: the game's own
// frame (every step, the 3D view, the interface) drawn into a shown window and
// swapped, for the main menu and levels 1, 6, 11, 18 and 20 (as a player finds
// them once the instructions are closed), at 1280x720 and at a phone's
// 2400x1080. Each figure is the median of 600 frames after a warm-up, timed
// from one swap to the next. `window_fps_min_2400x1080` is the lowest median of
// the levels at 2400x1080.
//
// Needs a display at least 2400x1080 (scripts/run-benchmarks starts one:
// xvfb-run -a -s "-screen 0 2400x1080x24"); without one it says so and
// reports nothing. MECHA_WINDOW_SCENES=MainMenu,Level6 and
// MECHA_WINDOW_SIZES=2400x1080 measure a subset while working on a scene.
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
#include "platform/render/Presentation.h"

using namespace mecha;

namespace {

constexpr int kFrames = 600, kWarmup = 90;

struct Size {
    int w, h;
    std::string name() const { return std::to_string(w) + "x" + std::to_string(h); }
};

std::map<std::string, double> g_fps;  // "<scene>_<size>" -> median frames per second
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

void window_fps(benchmark::State& state, std::string scene, Size size) {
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
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    ms.reserve(kFrames);
    for (auto _ : state) {
        ms.clear();
        h.frames(kWarmup);
        auto last = Clock::now();
        for (int i = 0; i < kFrames; ++i) {
            h.frames(1);  // the previous frame swapped, this one drawn
            auto now = Clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
    }
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    const double median = ms[ms.size() / 2];
    g_fps[scene + "_" + size.name()] = 1000.0 / median;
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
    for (const Size& z : sizes)
        for (const std::string& scene : scenes)
            benchmark::RegisterBenchmark(("window_fps/" + scene + "/" + z.name()).c_str(),
                                         [scene, z](benchmark::State& st) { window_fps(st, scene, z); })
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
    bench::initialize(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_fps.empty()) return 0;
    double lowest = 1e9;
    for (const auto& [key, fps] : g_fps) {
        std::printf("figure: window_fps_%s = %.1f fps (median of %d frames, %s)\n", key.c_str(), fps, kFrames,
                    g_renderer.c_str());
        if (key.rfind("Level", 0) == 0 && key.size() > 10 && key.compare(key.size() - 10, 10, "_2400x1080") == 0)
            lowest = std::min(lowest, fps);
    }
    if (lowest < 1e9)
        std::printf("figure: window_fps_min_2400x1080 = %.1f fps (lowest median of the levels; goal >= 60)\n", lowest);
    return 0;
}
