// The command line of a scenario run: the simulated publisher answers the
// script's adverts and widget queries, and a flag the run would drop is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/RunMecha.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

struct ScriptOptionsTest : ::testing::Test {
    test::TempAssets assets;
    void SetUp() override {
        // A button that hides /Prize once a rewarded video has been watched,
        // and the privacy-policy link, which asks the publisher whether to show.
        assets.scene("Shop", R"({"objects":[
            {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
              {"name":"Speed","components":[{"type":"RectTransform","sizeDelta":[200,100]},{"type":"Image"},
                {"type":"Button"},{"type":"JL2SpeedUp","obj":"/Prize"}]},
              {"name":"Policy","components":[{"type":"RectTransform","anchoredPosition":[400,0]},{"type":"Image"},
                {"type":"Button"},{"type":"PolicyManager"}]}]},
            {"name":"Prize"}]})");
        assets.write("scenes/build.json", R"({"scenes":["Shop"]})");
    }
    test::RunResult script(const std::string& text, const std::string& flags) {
        const std::string path = assets.dir() + "/run.txt";
        std::ofstream(path) << text;
        return test::runMecha("--headless --assets " + assets.dir() + " --script " + path + " " + flags);
    }
};

TEST_F(ScriptOptionsTest, PublisherSimPaysARewardedVideoInAScenario) {
    const std::string watch = "frames 1\ntap /Canvas/Speed\nexpect-native-call ShowAD_JL ()\n"
                              "expect-active /PublisherSim/RewardedVideo true\nwait 6\n"
                              "expect-active /Prize false\nexpect-static ADSS.iscanshow true\n";
    test::RunResult r = script(watch, "--publisher-sim");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("5 passed, 0 failed"), std::string::npos) << r.out;
    // Without it nothing answers: the call is still recorded, but nothing plays or pays.
    r = script(watch, "");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("expected /Prize inactive, found active"), std::string::npos) << r.out;
}

TEST_F(ScriptOptionsTest, SimAnswerReachesAWidgetQuery) {
    const std::string check = "frames 2\nexpect-native-call SetPolicy Policy setPolicy -1\n"
                              "expect-active /Canvas/Policy false\nexpect-log 隐藏Policy\n";
    test::RunResult r = script(check, "--sim-answer SetPolicy=-1");
    EXPECT_EQ(r.status, 0) << r.out;
    // The simulated publisher's own answer shows the link.
    r = script(check, "--publisher-sim");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("expected /Canvas/Policy inactive, found active"), std::string::npos) << r.out;
}

TEST_F(ScriptOptionsTest, AFlagWithNoEffectOnAScenarioIsRefused) {
    for (const char* flag : {"--report-start", "--ca-bundle /etc/ssl/certs/ca-certificates.crt"}) {
        test::RunResult r = script("expect-scene Shop\n", flag);
        EXPECT_EQ(r.status, 2) << flag << ": " << r.out;
        EXPECT_NE(r.out.find("has no effect there"), std::string::npos) << flag << ": " << r.out;
        EXPECT_EQ(r.out.find("passed"), std::string::npos) << "nothing runs: " << r.out;
    }
    test::RunResult r = test::runMecha("--gles --assets " + assets.dir() + " --script " + assets.dir() + "/x.txt");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("mecha: --script runs the scenario on the test harness: --gles has no effect there"),
              std::string::npos)
        << r.out;
    // The flags a scenario does use still go with it.
    r = script("expect-scene Shop\n", "--size 2400x1080 --clock 2024-10-01T09:30:00+08:00 --scene Shop");
    EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
