// The feed server misbehaving: for each way, the frame keeps running, the step
// ends with its log line, memory stays bounded, and what was shown stays right.
#include "crosspromo/PromoFixture.h"

#include <unistd.h>

#include <fstream>

#include "crosspromo/CallForData.h"

using namespace mecha;
using Catalogue = CallForData::parseJSON;

namespace {

// Loads the real main menu against server paths that answer badly or not at all, then checks the
// log, the screen and the downloads. The usual path is pointAt to choose the misbehaviour, a load
// of MainMenu, then runUntil or runFor to step frames until the outcome shows. Results are read
// from CallForData's statics, which outlast a scene load, so the tests that loop over several
// servers call freshRun before each one. This memory reading is taken before and after a faulty
// feed to bound its growth.
size_t residentBytes() {
    // statm gives its sizes in pages, the total first and the resident set second, so the first
    // number is read just to reach the second.
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

struct CrossPromoFaults : test::PromoFixture {};

TEST_F(CrossPromoFaults, EachMisbehaviourEndsTheStepWithItsLogLine) {
    struct Case {
        std::string prefix;
        std::string log;    // a log line starting with this ends the step
        bool fetched;       // the feed counts as fetched afterwards
    } cases[] = {
        {"/slow", "ERROR: Operation too slow", false},
        {"/huge", "ERROR: response body larger than 1048576 bytes", false},
        {"/reset", "ERROR: transfer closed", false},
        {"/error", "ERROR: 500 Internal Server Error", false},
        {"/missing", "ERROR: 404 Not Found", false},
        {"/wrongtype", "ERROR: feed: line 1, column 1", false},
        {"/malformed", "ERROR: feed: line", false},
        {"/deep", "ERROR: feed: ", false},
        {"/wrongkind", "ERROR: feed: \"title\" is an array, not a text", false},
        {"/closed", "ERROR: ", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        freshRun();
        if (c.prefix == "/closed") {
            // This server lives until the closing brace, so by the time the menu loads, the
            // address belongs to a server already destroyed. The exact network message may vary,
            // hence the bare "ERROR: " prefix in the table.
            promo::PromoServer gone;
            gone.start();
            crosspromo::HostOverrides::promoServer = gone.url();
        } else {
            pointAt(c.prefix);
        }
        ASSERT_TRUE(h->load("MainMenu"));
        const size_t before = residentBytes();
        double worst = 0;
        uint64_t frames = h->engine().frameCount();
        auto ended = [&] {
            for (auto& l : logcapture::lines())
                if (l.text.rfind(c.log, 0) == 0) return true;
            return false;
        };
        ASSERT_TRUE(runUntil([&] {
            // One frame is stepped and timed per poll, so worst holds the longest single frame and
            // not the whole wait.
            auto t0 = std::chrono::steady_clock::now();
            h->frames(1);
            worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            return ended();
        }, 15)) << "no line starting " << c.log;
        // The slow server takes the low-speed limit's 2 seconds to give up: frames ran all along.
        EXPECT_GT(h->engine().frameCount(), frames + (c.prefix == "/slow" ? 100 : 0));
        EXPECT_LT(worst, 0.5) << "no frame waits on the network";
        // The allowance is 64 MiB, 64 times the 1048576-byte body cap, which leaves room for what
        // the running scene allocates meanwhile.
        EXPECT_LT(residentBytes(), before + (64u << 20)) << "an endless body is cut at its cap";
        EXPECT_EQ(CallForData::Fetched, c.fetched);
        EXPECT_FALSE(Catalogue::link) << "a feed that fails its checks leaves the catalogue as it was";
        EXPECT_FALSE(active("/Canvas/CrossPromo"));
        EXPECT_FALSE(active("/Canvas/CPShort"));
        h->frames(5);  // and play goes on
    }
}

TEST_F(CrossPromoFaults, PicturesThatClaimToBeHugeBecomePlaceholders) {
    pointAt("/images-giant");
    ASSERT_TRUE(h->load("MainMenu"));
    ASSERT_TRUE(runUntil([&] { return CallForData::InterstitialAdsCP && active("/Canvas/CrossPromo") && active("/Canvas/CPShort"); }));
    ASSERT_EQ(Catalogue::BackImages->size(), 3u);
    // A banner and an icon of different games share a sprite name only if both were replaced by
    // the same placeholder.
    EXPECT_EQ(Catalogue::BackImages->at(0).name, Catalogue::IconImages->at(2).name) << "one shared placeholder";
}

TEST_F(CrossPromoFaults, PicturesThatNeverArriveStopTheirChainsForTheRun) {
    for (std::string prefix : {"/images-reset", "/images-slow"}) {
        SCOPED_TRACE(prefix);
        freshRun();
        pointAt(prefix);
        ASSERT_TRUE(h->load("MainMenu"));
        ASSERT_TRUE(runUntil([&] { return CallForData::Fetched.get(); }));
        // The slow server needs longer than the 2-second low-speed limit, while a reset connection
        // fails quickly.
        runFor(prefix == "/images-slow" ? 3.5 : 1.0);  // past the low-speed limit
        EXPECT_FALSE(active("/Canvas/CrossPromo"));
        EXPECT_FALSE(active("/Canvas/CPShort"));
        EXPECT_FALSE(CallForData::InterstitialAdsCP);
        EXPECT_TRUE(Catalogue::BackImages->empty());
        EXPECT_EQ(h->http().inFlight(), 0u) << "each chain stopped after its first picture";
        // A later visit does not fetch again: the elements stay as the chains left them.
        ASSERT_TRUE(h->load("MainMenu"));
        h->frames(2);
        // The feed itself arrived and Fetched is true, so the second load adds no "Fetching data"
        // line even though the pictures failed.
        EXPECT_EQ(logCount("Fetching data"), 1);
    }
}

TEST_F(CrossPromoFaults, LeavingTheMenuCancelsItsDownloads) {
    pointAt("/images-slow");
    ASSERT_TRUE(h->load("MainMenu"));
    // Three requests in flight means one per picture list: banners, icons and interstitials. The
    // slow pictures keep them open, so there is something to cancel.
    ASSERT_TRUE(runUntil([&] { return CallForData::Fetched && h->http().inFlight() == 3; }));
    ASSERT_TRUE(h->load("Loading_Characters"));
    h->frames(1);
    EXPECT_EQ(h->http().inFlight(), 0u);
}

}  // namespace
