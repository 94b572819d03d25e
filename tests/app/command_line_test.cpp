// The game's command line, as a player or a build script types it.
#include <gtest/gtest.h>

#include <string>

#include "app/App.h"
#include "scenes/ScenePaths.h"
#include "support/RunMecha.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

using test::RunResult;
using test::runMecha;

TEST(CommandLine, HelpPrintsTheUsageAndSucceeds) {
    for (const char* flag : {"--help", "-h", "--headless --help"}) {
        RunResult r = runMecha(flag);
        EXPECT_EQ(r.status, 0) << flag << ": " << r.out;
        EXPECT_EQ(r.out.rfind("usage: mecha", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("--frames N"), std::string::npos) << r.out;
    }
}

TEST(CommandLine, BadLinesAreRefusedNamingWhatIsWrong) {
    struct Case { std::vector<std::string> args; std::string mentions; };
    const Case cases[] = {
        {{"--prefs", ""}, "--prefs needs a value, found an empty one"},
        {{"--assets", "/no/such/folder"}, "--assets: there is no folder \"/no/such/folder\""},
        {{"--assets", "/etc/hostname"}, "there is no folder \"/etc/hostname\""},
        {{"--assets", ""}, "--assets needs a value"},
        {{"--scene", ""}, "--scene needs a value"},
        {{"--prefs", "/tmp"}, "--prefs: \"/tmp\" is a folder"},
        {{"--frames", "2.5"}, "--frames needs a whole number"},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--frames", "99999999999"}, "--frames needs a whole number"},
        {{"--seconds", "nan"}, "--seconds needs a number"},
        {{"--seconds", "1", "--frames", "2"}, "give one"},
        {{"--script", "x.txt", "--frames", "2"}, "--script runs until the script ends"},
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--promo-server", "http://promo.example.com"}, "plain http only on this machine"},
        {{"--promo-server", "ftp://127.0.0.1"}, "only http:// and https://"},
        {{"--json-host", "https://"}, "no host"},
        {{"--json-host", "https://h.example/?x=1"}, "no user, query or fragment"},
        {{"--promo-server", "http://user@127.0.0.1"}, "no user, query or fragment"},
        {{"--promo-server", "http://127.0.0.1.evil.example"}, "plain http only on this machine"},
        {{"--promo-server"}, "--promo-server needs a value"},
        {{"--autoplay", "--levels", "0-3"}, "--levels needs A-B with 1 <= A <= B <= " + std::to_string(levels::kLevelCount)},
        {{"--autoplay", "--levels", "3-2"}, "--levels needs A-B"},
        {{"--autoplay", "--levels", "1-" + std::to_string(levels::kLevelCount + 1)}, "--levels needs A-B"},
        {{"--autoplay", "--levels", "1-"}, "--levels needs A-B"},
        {{"--autoplay", "--levels", "x"}, "--levels needs A-B"},
        {{"--levels", "1-3"}, "--levels goes with --autoplay"},
        {{"--autoplay", "--frames", "10"}, "--autoplay plays until it wins or loses"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseOptions(c.args, error)) << c.mentions;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    std::string error;
    auto range = parseOptions({"--headless", "--autoplay", "--levels", "2-5"}, error);
    ASSERT_TRUE(range) << error;
    EXPECT_TRUE(range->autoplay);
    EXPECT_EQ(range->firstLevel, 2);
    EXPECT_EQ(range->lastLevel, 5);
    auto one = parseOptions({"--autoplay", "--levels", "7"}, error);
    ASSERT_TRUE(one) << error;
    EXPECT_EQ(one->firstLevel, 7);
    EXPECT_EQ(one->lastLevel, 7);
    RunResult r = runMecha("--headless --prefs ''");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("mecha: --prefs needs a value, found an empty one"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("usage: mecha"), std::string::npos) << r.out;
}

TEST(CommandLine, PromotionHostsMayBePlainHttpOnThisMachineOnly) {
    for (const char* url : {"http://127.0.0.1:8765", "http://localhost:1/base", "http://[::1]:80", "https://promo.example.com",
                            "https://promo.example.com:8443/feeds"}) {
        std::string error;
        auto o = parseOptions({"--promo-server", url, "--json-host", url}, error);
        ASSERT_TRUE(o) << url << ": " << error;
        EXPECT_EQ(o->promoServer, url);
        EXPECT_EQ(o->jsonHost, url);
    }
}

TEST(CommandLine, FramesWithoutAScreenshotRunThatManyFramesAndExit) {
    test::TempAssets assets;
    assets.scene("S", R"({"objects":[]})");
    assets.write("scenes/build.json", R"({"scenes":["S"]})");
    std::string error;
    auto o = parseOptions({"--headless", "--frames", "30"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->frames, 30);
    RunResult r = runMecha("--headless --frames 30 --prefs " + assets.dir() + "/p.sqlite --assets " + assets.dir());
    EXPECT_EQ(r.status, 0) << "a run of --frames must end by itself: " << r.out;
}

}  // namespace
