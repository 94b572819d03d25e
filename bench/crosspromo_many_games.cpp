// The main menu against the promotion server's /many/ feed: 4,000 games just
// under the feed's 1 MiB cap, each with its own large (768 x 768) pictures.
// - many_games_feed_frame: the frame that takes the feed into the catalogue
//   (the document itself is read on a thread of its own meanwhile);
//   many_games_worst_frame: the worst frame of the minute.
// - many_games_peak_rss: the process's peak resident memory after a minute of
//   frames in real time (drawn in a window when there is a display).
// - many_games_pictures: the bytes of pictures held at the end, against the
//   interface's picture budget.
#include <benchmark/benchmark.h>

#include "Figures.h"
#include "Robust.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "PromoServer.h"
#include "app/Harness.h"
#include "crosspromo/CallForData.h"
#include "crosspromo/Promo.h"
#include "platform/ui/Sprites.h"

using namespace mecha;

namespace {

using Clock = std::chrono::steady_clock;

struct Minute {
    double worstFrameMs = 0;
    double feedFrameMs = -1;  // the frame that took the read feed into the catalogue
    double peakRssMb = 0;
    double picturesMb = 0;
    size_t listed = 0;
    size_t feedBytes = 0;
};
Minute g_minute;
std::vector<double> g_feedFrames;  // ms

void many_games_menu(benchmark::State& state) {
    promo::PromoServer server;
    server.start();
    g_minute.feedBytes = server.manyFeed(server.url() + "/many").size();
    const double seconds = std::getenv("MECHA_MANY_SECONDS") ? std::atof(std::getenv("MECHA_MANY_SECONDS")) : 60;
    // The frame that takes the feed, five times over in short visits of the
    // menu, in main-thread CPU time (a busy machine's waits for a core are not
    // the frame's): its figure is the median.
    for (int visit = 0; visit < bench::kRepeats; ++visit) {
        Harness h(defaultAssetDir(), false, std::getenv("DISPLAY") != nullptr);
        crosspromo::HostOverrides::promoServer = server.url() + "/many";
        h.load("MainMenu");
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (!CallForData::Fetched && Clock::now() < end) {
            const auto start = Clock::now();
            const double t0 = bench::threadCpuSeconds();
            h.frames(1);
            if (CallForData::Fetched) g_feedFrames.push_back((bench::threadCpuSeconds() - t0) * 1000);
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
        }
        crosspromo::HostOverrides::promoServer = "";
    }
    for (auto _ : state) {
        const bool window = std::getenv("DISPLAY") != nullptr;
        Harness h(defaultAssetDir(), false, window);
        crosspromo::HostOverrides::promoServer = server.url() + "/many";
        h.load("MainMenu");
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        for (int n = 0; Clock::now() < end; ++n) {
            const auto start = Clock::now();
            const bool before = CallForData::Fetched;
            h.frames(1);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (n >= 30) g_minute.worstFrameMs = std::max(g_minute.worstFrameMs, ms);  // past the glyph rasterising
            if (!before && CallForData::Fetched) g_minute.feedFrameMs = ms;
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667));  // as vsync would
        }
        g_minute.picturesMb = double(ui::pictureBytes()) / (1 << 20);
        g_minute.listed = CallForData::parseJSON::link ? CallForData::parseJSON::link->size() : 0;
        crosspromo::HostOverrides::promoServer = "";
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    g_minute.peakRssMb = double(u.ru_maxrss) / 1024;
    state.counters["worst_frame_ms"] = g_minute.worstFrameMs;
    state.counters["peak_rss_mb"] = g_minute.peakRssMb;
}
BENCHMARK(many_games_menu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("figure: many_games_feed_frame = %.2f ms (goal < 4 ms; median of %zu visits, main thread CPU time; a "
                "%zu-byte feed, %zu games listed)\n",
                bench::median(g_feedFrames), g_feedFrames.size(), g_minute.feedBytes, g_minute.listed);
    std::printf("figure: many_games_worst_frame = %.2f ms (pictures arriving and drawn included)\n", g_minute.worstFrameMs);
    std::printf("figure: many_games_peak_rss = %.0f MB (goal < 512 MB)\n", g_minute.peakRssMb);
    std::printf("figure: many_games_pictures = %.1f MiB (goal <= %.0f MiB, what is on screen aside)\n",
                g_minute.picturesMb, double(ui::kPictureBudget) / (1 << 20));
    return 0;
}
