// Cross-promotion costs on the main thread:
// - feed_parse_100_games: reading a 100-game feed the way the feed component
//   does (the document and its three passes), per feed.
// - frame_during_downloads: the main menu's frames while 50 pictures trickle
//   in from the local server (decoded on the download thread, made into
//   sprites on the main thread as they arrive), against the same menu's
//   frames with no download: the 99th percentile of each.
#include <benchmark/benchmark.h>

#include "Figures.h"
#include "Robust.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "PromoServer.h"
#include "app/Harness.h"
#include "crosspromo/Feed.h"
#include "crosspromo/Promo.h"
#include "platform/net/Http.h"
#include "platform/ui/Sprites.h"

using namespace mecha;

namespace {

using Clock = std::chrono::steady_clock;

void feed_parse_100_games(benchmark::State& state) {
    promo::PromoServer server({.games = 100});
    const std::string text = server.feed("http://127.0.0.1:8765");
    const std::string_view own = "com.mechacity.robot";
    for (auto _ : state) {
        crosspromo::FeedDocument doc = crosspromo::readFeedDocument(text, own);
        auto icons = crosspromo::readFeedPass(doc, own, {"icon", "linkofgame"}, true);
        auto banners = crosspromo::readFeedPass(doc, own, {"image"});
        auto fulls = crosspromo::readFeedPass(doc, own, {"fullimage", "GameName"});
        benchmark::DoNotOptimize(fulls.values[1].data());
        if (icons.values[0].size() != 100 || banners.values[0].size() != 100) state.SkipWithError("feed not read");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(feed_parse_100_games)->Unit(benchmark::kMicrosecond);

// Each frame's cost on the main thread in its own CPU time (what the menu
// asks of the phone's core; time spent waiting for a core on a busy machine
// is not the menu's), with what it took to turn arrived pictures into sprites.
struct FrameTimes {
    std::vector<double> frameUs;        // frames while pictures are still coming (all frames without downloads)
    std::vector<double> withoutSpritesUs;
    double worstPictureUs = 0;  // one picture made into a sprite
    int mostPicturesInAFrame = 0;
    int delivered = 0;
};

// The main menu for `frames` frames (at least), with `downloads` pictures
// requested at the start and made into sprites as they arrive; with
// downloads, only the frames until the last picture is in count.
void runMenu(promo::PromoServer& server, int downloads, int frames, FrameTimes& t) {
    Harness h;
    // No feed: the menu's own request fails at once, so only our downloads run.
    crosspromo::HostOverrides::promoServer = "http://127.0.0.1:1";
    h.load("MainMenu");
    h.frames(30);  // past the first frames' glyph rasterising
    std::vector<net::ImageRequest> pending;
    for (int i = 0; i < downloads; ++i)
        pending.push_back(h.http().getImage(server.url() + "/trickle/img/icon/" + std::to_string(i) + ".png",
                                            {crosspromo::kIconFit}));
    std::vector<bool> taken(pending.size(), false);
    int delivered = 0;
    for (int n = 0; downloads ? delivered < downloads : n < frames; ++n) {
        const auto start = Clock::now();
        const double t0 = bench::threadCpuSeconds();
        h.frames(1);
        const double t1 = bench::threadCpuSeconds();
        int arrived = 0;
        for (size_t i = 0; i < pending.size(); ++i)
            if (!taken[i] && pending[i].done()) {
                taken[i] = true;
                ++arrived;
                ++delivered;
                const double p0 = bench::threadCpuSeconds();
                if (auto& img = pending[i].result().image) ui::addPicture(img);
                t.worstPictureUs = std::max(t.worstPictureUs, (bench::threadCpuSeconds() - p0) * 1e6);
            }
        t.mostPicturesInAFrame = std::max(t.mostPicturesInAFrame, arrived);
        t.frameUs.push_back((bench::threadCpuSeconds() - t0) * 1e6);
        t.withoutSpritesUs.push_back((t1 - t0) * 1e6);
        std::this_thread::sleep_until(start + std::chrono::microseconds(4000));  // leave the worker room, as vsync would
        if (n > 20 * frames) break;  // the server stalled: report what was measured
    }
    t.delivered += delivered;
    crosspromo::HostOverrides::promoServer = "";
}

constexpr int kRounds = 5;
FrameTimes g_quiet, g_busy;

// Menus without and with downloads take turns, five rounds of each, so that
// both see the same load; each figure is the 99th percentile of its frames
// (a few thousand of each) rather than the single worst one, which on a
// shared machine is whichever frame the scheduler chose to delay.
void frame_during_downloads(benchmark::State& state) {
    promo::PromoServer server({.games = 50});
    server.start();
    for (auto _ : state)
        for (int r = 0; r < kRounds; ++r) {
            runMenu(server, 0, 420, g_quiet);
            runMenu(server, 50, 420, g_busy);
        }
    state.counters["p99_quiet_us"] = bench::quantile(g_quiet.frameUs, 0.99);
    state.counters["p99_busy_us"] = bench::quantile(g_busy.frameUs, 0.99);
    state.counters["delivered"] = g_busy.delivered;
}
BENCHMARK(frame_during_downloads)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("figure: feed_parse_100_games = %.1f us (per feed: document and three passes)\n",
                reporter.medianCpu("feed_parse_100_games"));
    const double quiet = bench::quantile(g_quiet.frameUs, 0.99);
    std::printf("figure: frame_during_downloads = %.0f us (goal <= %.0f: 1000 above the menu's frame without downloads, "
                "%.0f us; 99th percentile of %zu and %zu frames in %d interleaved rounds, main thread CPU time; "
                "%d of %d pictures in)\n",
                bench::quantile(g_busy.frameUs, 0.99), quiet + 1000, quiet, g_busy.frameUs.size(), g_quiet.frameUs.size(),
                kRounds, g_busy.delivered, 50 * kRounds);
    // What the download facility itself costs the frame, and what making a
    // picture into an interface sprite costs (the atlas growing is most of it).
    std::printf("figure: frame_during_downloads_without_sprites = %.0f us (goal <= %.0f; 99th percentile)\n",
                bench::quantile(g_busy.withoutSpritesUs, 0.99), quiet + 1000);
    std::printf("figure: picture_to_sprite_worst = %.0f us (at most %d pictures arrived in one frame)\n",
                g_busy.worstPictureUs, g_busy.mostPicturesInAFrame);
    return 0;
}
