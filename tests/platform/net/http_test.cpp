// Downloads against the local promotion server on loopback: outcomes and their
// error texts, the caps and refusals, images and placeholders, delivery in the
// frame, and cancellation when nobody waits any more.
#include <gtest/gtest.h>

#include <chrono>

#include "PromoServer.h"
#include "app/Harness.h"
#include "platform/net/Http.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

// Has no behaviour of its own: startSequence is called on a component, so the tests need one to
// own their sequences.
class Host final : public Component {};

struct HttpTest : ::testing::Test {
    // The first call starts the server and later calls reuse it, so the tests in this process
    // share one. It is never deleted and runs until the process ends.
    static promo::PromoServer& server() {
        static promo::PromoServer* s = [] {
            auto* p = new promo::PromoServer();
            EXPECT_TRUE(p->start());
            return p;
        }();
        return *s;
    }
    // Declaration order matters: h is built from the directory of assets, and host from the engine
    // in h. Destruction runs the other way round.
    test::TempAssets assets;
    Harness h{assets.dir()};
    Host* host = h.engine().create("Host")->add<Host>();

    HttpTest() {
        net::Limits l;
        // Must stay well below the 10 s default of waitFor, or the slow cases would hit that bound
        // before their error is delivered.
        l.lowSpeedSeconds = 2;  // the slow server gives up in seconds, not the game's ten
        l.lowSpeedBytesPerSecond = 64;
        h.http().setLimits(l);
    }
    std::string url(const std::string& path) { return server().url() + path; }
    // Runs frames until the request is delivered (real time bound).
    template <class R>
    bool waitFor(const net::Request<R>& r, double seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // Delivery happens inside a frame, so sleeping alone would never finish a request. The
        // short sleep gives the transfer real time between frames.
        while (!r.done() && std::chrono::steady_clock::now() < end) {
            h.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return r.done();
    }
};

// A port nobody listens on: bound and released at once.
std::string closedPortUrl() {
    promo::PromoServer s;
    s.start();
    std::string u = s.url();
    s.stop();
    return u + "/games/getjson";
}

TEST_F(HttpTest, TextOutcomes) {
    struct Case {
        std::string path;
        // Checked for failures too: a body that is too large, cut off or too slow still keeps the
        // 200 that came before it. The redirect of /moved is followed to its 200, while /to-file
        // stops at 302.
        long status;
        std::string error;  // exact, or a fragment when it starts with '~'
    } cases[] = {
        {"/games/getjson", 200, ""},
        {"/moved/games/getjson", 200, ""},
        {"/missing/games/getjson", 404, "404 Not Found"},
        {"/error/games/getjson", 500, "500 Internal Server Error"},
        {"/huge/games/getjson", 200, "~larger than 1048576 bytes"},
        {"/reset/games/getjson", 200, "~"},
        {"/slow/games/getjson", 200, "~"},
        {"/to-file", 302, "~"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        net::TextRequest r = h.http().getText(url(c.path));
        ASSERT_TRUE(waitFor(r));
        const net::Response& res = r.result();
        EXPECT_EQ(res.status, c.status);
        if (c.error.empty()) {
            EXPECT_TRUE(res.ok()) << res.error;
            EXPECT_EQ(res.body, server().feed(server().url()));
        } else if (c.error[0] == '~') {
            // A bare "~" leaves nothing to search for and matches any text, so for those cases the
            // two checks below carry the test.
            EXPECT_NE(res.error.find(c.error.substr(1)), std::string::npos) << res.error;
            EXPECT_FALSE(res.ok());
            EXPECT_TRUE(res.body.empty());
        } else {
            EXPECT_EQ(res.error, c.error);
        }
    }
}

TEST_F(HttpTest, NoConnectionAndOtherProtocolsGiveNoAnswer) {
    // Status 0 means that no HTTP answer came, whether the connection failed or the protocol was
    // refused.
    for (std::string u : {closedPortUrl(), std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1/x")}) {
        SCOPED_TRACE(u);
        net::TextRequest r = h.http().getText(u);
        ASSERT_TRUE(waitFor(r));
        EXPECT_EQ(r.result().status, 0);
        EXPECT_FALSE(r.result().ok());
        EXPECT_FALSE(r.result().error.empty());
    }
}

TEST_F(HttpTest, ImageOutcomes) {
    struct Case {
        std::string path;
        int width;         // 0: no picture at all
        bool placeholder;
    } cases[] = {
        {"/img/icon/1.png", 256, false},
        {"/img/banner/0.png", 600, false},
        {"/missing/img/icon/1.png", net::kPlaceholderSide, true},
        {"/wrongtype/img/icon/1.png", net::kPlaceholderSide, true},
        {"/giant/img/icon/1.png", net::kPlaceholderSide, true},
        {"/huge/img/icon/1.png", net::kPlaceholderSide, true},
        {"/reset/img/icon/1.png", 0, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        net::ImageRequest r = h.http().getImage(url(c.path));
        ASSERT_TRUE(waitFor(r));
        const net::ImageResponse& res = r.result();
        // A non-null image is no proof of success: a placeholder comes with ok() false. A broken
        // connection gives no image at all, so callers must check for null as well.
        EXPECT_EQ(res.placeholder, c.placeholder);
        if (c.width == 0) {
            EXPECT_EQ(res.image, nullptr);
        } else {
            ASSERT_NE(res.image, nullptr);
            EXPECT_EQ(res.image->width, c.width);
            EXPECT_EQ(res.ok(), !c.placeholder) << res.error;
        }
    }
    net::ImageRequest closed = h.http().getImage(closedPortUrl());
    ASSERT_TRUE(waitFor(closed));
    EXPECT_EQ(closed.result().image, nullptr);
}

TEST_F(HttpTest, PicturesAreScaledDownToFit) {
    net::ImageRequest r = h.http().getImage(url("/img/full/0.png"), {.fit = 320});
    ASSERT_TRUE(waitFor(r));
    ASSERT_NE(r.result().image, nullptr);
    EXPECT_EQ(r.result().image->width, 320);
    EXPECT_EQ(r.result().image->height, 180);
}

TEST_F(HttpTest, ResultsArriveInTheDeliverStepAndResumeASequence) {
    std::string body;
    bool resumed = false;
    // The lambda captures nothing and takes its data as parameters, which are kept in the
    // coroutine frame. Captures would live in the temporary closure, gone before the sequence
    // resumes.
    host->startSequence([](std::string u, std::string& body, bool& resumed) -> Sequence {
        net::Response r = co_await net::http().getText(u);
        body = r.body;
        resumed = true;
    }(url("/games/getjson"), body, resumed));
    EXPECT_FALSE(resumed) << "a download never completes inside the call that starts it";
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!resumed && std::chrono::steady_clock::now() < end) h.frames(1);
    ASSERT_TRUE(resumed);
    EXPECT_EQ(body, server().feed(server().url()));
    EXPECT_EQ(h.http().inFlight(), 0u);
}

TEST_F(HttpTest, DroppedHandlesAndDeadOwnersCancelTheTransfer) {
    {
        net::TextRequest r = h.http().getText(url("/slow/games/getjson"));
        // Counted as soon as it is requested, before any frame has run.
        EXPECT_EQ(h.http().inFlight(), 1u);
    }
    h.frames(1);
    EXPECT_EQ(h.http().inFlight(), 0u) << "a request nobody holds is cancelled at the next deliver step";

    bool resumed = false;
    SceneObject* owner = h.engine().create("Owner");
    owner->add<Host>()->startSequence([](std::string u, bool& resumed) -> Sequence {
        // The suspended sequence is the only holder of this request, so ending the sequence drops
        // it.
        co_await net::http().getImage(u);
        resumed = true;
    }(url("/slow/img/icon/0.png"), resumed));
    EXPECT_EQ(h.http().inFlight(), 1u);
    h.engine().destroy(owner);
    // Two frames: the owner is freed at the end of the first, and the deliver step of the second
    // finds the request unheld.
    h.frames(2);
    EXPECT_EQ(h.http().inFlight(), 0u);
    EXPECT_FALSE(resumed);
}

TEST_F(HttpTest, ReachabilityCanBeSetForTests) {
    net::setNetworkReachableForTests(0);
    EXPECT_FALSE(net::networkReachable());
    net::setNetworkReachableForTests(1);
    EXPECT_TRUE(net::networkReachable());
    // The setting is not part of h and would outlast this test, so neither forced answer may be
    // left behind.
    net::setNetworkReachableForTests(-1);
}

}  // namespace
