// The city lookup over real HTTP against the local stand-in (tools/promo-server):
// one request per instance, the restricted city raises the flag, every kind of
// bad answer leaves it down with one log line.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PromoServer.h"
#include "app/Harness.h"
#include "platform/log/Log.h"
#include "publisher/AreaAdMgr.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

// Each test gets its own Harness and scene but shares one running server, so a test may rely only
// on changes in the server's counters, not on their totals.
struct LookupTest : ::testing::Test {
    static promo::PromoServer& server() {
        // The static is initialised on the first call only, and the server is never deleted, so it
        // keeps serving until the process ends. The start is checked with EXPECT because ASSERT
        // cannot be used in a function that returns a value.
        static promo::PromoServer* s = [] {
            promo::ServerOptions o;
            o.city = "深圳市";
            auto* p = new promo::PromoServer(o);
            EXPECT_TRUE(p->start());
            return p;
        }();
        return *s;
    }
    test::TempAssets assets;
    std::unique_ptr<Harness> h;
    void SetUp() override {
        assets.scene("A", R"({"objects":[{"name":"Screen"}]})");
        h = std::make_unique<Harness>(assets.dir());
        ASSERT_TRUE(h->load("A"));
    }
    // Frames until `done` holds or `seconds` of real time pass.
    template <class F>
    bool runUntil(F done, double seconds = 10) {
        // The steady clock keeps the deadline independent of the wall clock, which can be changed.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            h->frames(1);
            // The short sleep gives the server and the request real time to proceed; frames alone
            // could spin through without it.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asks once more, so a condition met by the very last frame still counts.
        return done();
    }
};

TEST_F(LookupTest, TheRestrictedCityRaisesTheFlagWithOneRequest) {
    // The trailing slash must not be doubled when the path is added, since the hits are counted
    // under "/getIp".
    AreaAdMgr::serviceHost = server().url() + "/";
    // Taken before the instance exists, so that a request sent on creation is counted too.
    const int before = server().hits("/getIp");
    logcapture::clear();
    AreaAdMgr& mgr = AreaAdMgr::Ins();
    mgr.CreateInstance();
    mgr.RequestAdress();
    // This flag is up as soon as the call returns, whereas 是禁区 has to wait for the reply.
    EXPECT_TRUE(mgr.禁区判断);
    ASSERT_TRUE(runUntil([&] { return mgr.是禁区; }));
    EXPECT_TRUE(logcapture::contains("深圳市"));
    EXPECT_TRUE(mgr.gotSpecialDayInfo);
    // Ten more frames give a surplus request the chance to show up in the count.
    h->frames(10);
    EXPECT_EQ(server().hits("/getIp") - before, 1);
}

TEST_F(LookupTest, BadAnswersLeaveTheFlagDown) {
    struct Case {
        std::string host;
        const char* logged;
    } cases[] = {
        {server().url() + "/error", "Failed to get city address: 500"},
        {server().url() + "/missing", "Failed to get city address: 404"},
        {server().url() + "/malformed", "IP location reply not read"},
        {server().url() + "/deep", "IP location reply not read"},
        {server().url() + "/wrongkind", "data is not an object"},
        {server().url() + "/wrongtype", "IP location reply not read"},
    };
    for (const Case& c : cases) {
        AreaAdMgr::serviceHost = c.host;
        logcapture::clear();
        // A new component for each address, because an instance sends its request only once.
        AreaAdMgr& mgr = *h->engine().create("Gate")->add<AreaAdMgr>();
        mgr.RequestAdress();
        // Waits for the log line, since a flag that stays down gives no sign that the answer has
        // arrived.
        ASSERT_TRUE(runUntil([&] { return logcapture::contains(c.logged); })) << c.host;
        EXPECT_FALSE(mgr.是禁区) << c.host;
        int errors = 0;
        for (auto& l : logcapture::lines()) errors += l.level == LogLevel::Error;
        EXPECT_EQ(errors, 1) << c.host;
    }
}

}  // namespace
