// Cross-promotion costs on the main thread:
// - feed_parse_100_games: reading a 100-game feed the way the feed component
//   does (the document and its three passes), per feed.
// - frame_during_downloads: the main menu's worst frame while 50 pictures
//   trickle in from the local server (decoded on the download thread, made
//   into sprites on the main thread as they arrive), against the same menu's
//   worst frame with no download.
#include <benchmark/benchmark.h>

#include "Figures.h"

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

struct FrameTimes {
    double worstUs = 0;
    double worstFrameUs = 0;    // the frame alone
    double worstPictureUs = 0;  // one picture made into a sprite
    int mostPicturesInAFrame = 0;
    int frames = 0;
    int delivered = 0;
};

// The main menu for `frames` frames (at least), with `downloads` pictures
// requested at the start and made into sprites as they arrive.
FrameTimes runMenu(promo::PromoServer& server, int downloads, int frames) {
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
    FrameTimes t;
    for (int n = 0; n < frames || t.delivered < downloads; ++n) {
        auto start = Clock::now();
        h.frames(1);
        t.worstFrameUs = std::max(t.worstFrameUs, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        int arrived = 0;
        for (size_t i = 0; i < pending.size(); ++i)
            if (!taken[i] && pending[i].done()) {
                taken[i] = true;
                ++arrived;
                ++t.delivered;
                auto p0 = Clock::now();
                if (auto& img = pending[i].result().image) ui::addPicture(img);
                t.worstPictureUs = std::max(t.worstPictureUs, std::chrono::duration<double, std::micro>(Clock::now() - p0).count());
            }
        t.mostPicturesInAFrame = std::max(t.mostPicturesInAFrame, arrived);
        t.worstUs = std::max(t.worstUs, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        ++t.frames;
        std::this_thread::sleep_until(start + std::chrono::microseconds(4000));  // leave the worker room, as vsync would
        if (n > 20 * frames) break;  // the server stalled: report what was measured
    }
    crosspromo::HostOverrides::promoServer = "";
    return t;
}

FrameTimes g_quiet, g_busy;

void frame_during_downloads(benchmark::State& state) {
    promo::PromoServer server({.games = 50});
    server.start();
    for (auto _ : state) {
        g_quiet = runMenu(server, 0, 300);
        g_busy = runMenu(server, 50, 300);
    }
    state.counters["worst_quiet_us"] = g_quiet.worstUs;
    state.counters["worst_busy_us"] = g_busy.worstUs;
    state.counters["delivered"] = g_busy.delivered;
    state.counters["worst_frame_us"] = g_busy.worstFrameUs;
    state.counters["worst_picture_us"] = g_busy.worstPictureUs;
}
BENCHMARK(frame_during_downloads)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("figure: feed_parse_100_games = %.1f us (per feed: document and three passes)\n",
                reporter.cpu["feed_parse_100_games"]);
    std::printf("figure: frame_during_downloads = %.0f us (goal <= %.0f: 1000 above the worst frame without downloads, "
                "%.0f us; %d of 50 pictures in over %d frames)\n",
                g_busy.worstUs, g_quiet.worstUs + 1000, g_quiet.worstUs, g_busy.delivered, g_busy.frames);
    // What the download facility itself costs the frame, and what making a
    // picture into an interface sprite costs (the atlas growing is most of it).
    std::printf("figure: frame_during_downloads_without_sprites = %.0f us (goal <= %.0f)\n", g_busy.worstFrameUs,
                g_quiet.worstUs + 1000);
    std::printf("figure: picture_to_sprite_worst = %.0f us (at most %d pictures arrived in one frame)\n",
                g_busy.worstPictureUs, g_busy.mostPicturesInAFrame);
    return 0;
}
