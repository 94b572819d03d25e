// What the city costs the game's start: loading "MainMenu" (which stands in
// the City template) and running its first frame, headless, in a new runtime
// each time with nothing compiled yet, as shipped and with the City's skyline
// (the blocks, landmarks and harbour beyond the play area) left out. The two
// take turns; the figure is the median difference. With a display the same is
// measured drawn in a window (under Mesa's software GL the drawing dominates).
#include <benchmark/benchmark.h>

#include "Figures.h"
#include "Robust.h"

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Harness.h"
#include "platform/scene/SceneLoader.h"

using namespace mecha;

namespace {

std::vector<double> g_full, g_bare, g_fullWindow, g_bareWindow;

// The shipped assets with the City's skyline taken out, in a folder of their own.
std::string assetsWithoutSkyline() {
    namespace fs = std::filesystem;
    static const std::string dir = (fs::temp_directory_path() / "mecha-bench-no-skyline").string();
    fs::remove_all(dir);
    fs::copy(MECHA_ASSET_DIR, dir, fs::copy_options::recursive);
    std::ifstream in(dir + "/prefabs/City.json");
    nlohmann::json city = nlohmann::json::parse(in);
    auto& kids = city["children"];
    for (auto it = kids.begin(); it != kids.end();) it = (*it)["name"] == "Skyline" ? kids.erase(it) : it + 1;
    std::ofstream(dir + "/prefabs/City.json") << city.dump();
    return dir;
}

double loadMenuMs(const std::string& assets, bool window = false) {
    clearTemplateCache();
    Harness h(assets, false, window, 1280, 720);
    // Headless, this thread's CPU time (a busy machine's waits are not ours);
    // in a window the wall time, since Mesa draws on threads of its own.
    const double cpu = bench::threadCpuSeconds(), wall = bench::wallSeconds();
    h.load("MainMenu");
    h.frames(1);
    return 1000 * (window ? bench::wallSeconds() - wall : bench::threadCpuSeconds() - cpu);
}

void menu_load_with_and_without_skyline(benchmark::State& state) {
    const std::string bare = assetsWithoutSkyline();
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            g_full.push_back(loadMenuMs(MECHA_ASSET_DIR));
            g_bare.push_back(loadMenuMs(bare));
            if (!std::getenv("DISPLAY")) continue;
            g_fullWindow.push_back(loadMenuMs(MECHA_ASSET_DIR, true));
            g_bareWindow.push_back(loadMenuMs(bare, true));
        }
    }
    std::filesystem::remove_all(bare);
}
BENCHMARK(menu_load_with_and_without_skyline)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(bench::kRepeats);

}  // namespace

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto difference = [](const std::vector<double>& a, const std::vector<double>& b) {
        std::vector<double> d;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) d.push_back(a[i] - b[i]);
        return bench::median(d);
    };
    std::printf("figure: menu_load_first_frame = %.1f ms (headless, CPU time, the City as shipped; median of %zu)\n",
                bench::median(g_full), g_full.size());
    std::printf("figure: menu_load_skyline_share = %.1f ms (goal <= 15 ms; the same without the skyline: %.1f ms)\n",
                difference(g_full, g_bare), bench::median(g_bare));
    if (!g_fullWindow.empty())
        std::printf("figure: menu_load_first_frame_window = %.1f ms (wall time, drawn at 1280x720 by Mesa's software GL; the skyline's share %.1f ms; "
                    "median of %zu)\n",
                    bench::median(g_fullWindow), difference(g_fullWindow, g_bareWindow), g_fullWindow.size());
    return 0;
}
