// The advert bridge: requests by name, rewards replaced by the next requester,
// callbacks by object name, the shared instance.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "platform/log/Log.h"
#include "platform/native/NativeHost.h"
#include "platform/ui/Widgets.h"
#include "publisher/ADSS.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

// Keeps only the names, in call order. Arguments are dropped, so comparisons made through this
// helper do not cover them.
std::vector<std::string> methods(const RecordingHost& h) {
    std::vector<std::string> out;
    for (auto& c : h.calls) out.push_back(c.method);
    return out;
}

struct AdvertBridgeTest : ::testing::Test {
    test::TempAssets assets;
    // Held by pointer so that the scene files can be written before the engine is built, and so
    // that a test can replace the whole run.
    std::unique_ptr<Harness> h;
    void SetUp() override {
        assets.scene("A", R"({"objects":[{"name":"Screen"}]})");
        assets.scene("B", R"({"objects":[
            {"name":"Panel","components":[{"type":"ShowAD","isEnableShow":true}]},
            {"name":"Quiet","active":false,"components":[{"type":"ShowAD"}]},
            {"name":"Row","children":[
                {"name":"Image","components":[{"type":"Image"}]},
                {"name":"SpeedUp","components":[{"type":"Button"},{"type":"JL2SpeedUp","obj":"/Gate"}]}]},
            {"name":"Gate"}]})");
        h = std::make_unique<Harness>(assets.dir());
        ASSERT_TRUE(h->load("A"));
    }
};

TEST_F(AdvertBridgeTest, RequestsGoOutByName) {
    ADSS& a = ADSS::Ins();
    // Two names differ from what goes out: ShowCustomAd() sends ShowAD_YS, and ShowRewardVideoAd()
    // sends the same ShowAD_JL as the method of that name, so the host cannot tell those two
    // apart.
    a.ShowCustomAd();
    a.ShowAD_JL();
    a.ShowRewardVideoAd();
    a.ShowAD_Panel();
    a.ShowAD_Test();
    a.CleanPackageData();
    a.StartGame();
    a.GameExit();
    EXPECT_EQ(methods(h->native()), (std::vector<std::string>{"ShowAD_YS", "ShowAD_JL", "ShowAD_JL", "ShowAD_Panel",
                                                              "ShowAD_Test", "CleanPackageData", "StartGame", "GameExit"}));
}

TEST_F(AdvertBridgeTest, SharedInstanceIsMadeOnceAndSurvivesSceneLoads) {
    ADSS* first = &ADSS::Ins();
    EXPECT_EQ(first->object().name(), "ADSS");
    h->engine().loadScene("B");
    h->frames(1);
    EXPECT_EQ(&ADSS::Ins(), first);
    int bridges = 0;
    // Counts the bridges among the live objects, because a second one made by the scene load would
    // go unnoticed if Ins() kept returning the first.
    for (auto* o : h->engine().liveObjects()) bridges += o->get<ADSS>() != nullptr;
    EXPECT_EQ(bridges, 1);
}

TEST_F(AdvertBridgeTest, OnlyTheLastRewardRunsAndRunsPerCallback) {
    int first = 0, second = 0;
    ADSS::Ins().rewardCallback = [&] { ++first; };
    ADSS::Ins().ShowRewardVideoAd();
    // There is a single reward slot, so this assignment drops the first reward although its video
    // was already requested. Running a reward does not empty the slot: two callbacks run the
    // second one twice, whatever text they carry.
    ADSS::Ins().rewardCallback = [&] { ++second; };
    ADSS::Ins().ShowAD_JL();
    nativeHost().post({"ADSS", "RVCallBack", "whatever"});
    nativeHost().post({"ADSS", "RVCallBack", ""});
    h->frames(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}

TEST_F(AdvertBridgeTest, ShowJLStoresTheDoNothingRewardSoAShopRewardIsNotPaidTwice) {
    int coins = 0;
    ADSS::Ins().rewardCallback = [&] { coins += 100; };
    nativeHost().post({"ADSS", "RVCallBack", ""});
    h->frames(1);
    h->engine().loadScene("B");
    h->frames(1);
    // The shop reward is still in the slot after paying 100, and the bridge outlives the scene
    // change. Show_JL() has to overwrite it, or the next callback would bring the total to 200.
    h->find("/Panel")->get<ShowAD>()->Show_JL();
    nativeHost().post({"ADSS", "RVCallBack", ""});
    h->frames(1);
    EXPECT_EQ(coins, 100);
}

TEST_F(AdvertBridgeTest, CanShowSpSetsTheFlagAndLogsEachTime) {
    // Touches the bridge before the log is cleared, so that lines from its first use cannot enter
    // the count.
    ADSS::Ins();
    logcapture::clear();
    // The flag is static and other tests here set it, so this relies on each new run starting with
    // it false.
    EXPECT_FALSE(ADSS::Ins().canShowAd());
    nativeHost().post({"ADSS", "CanShowSp", ""});
    nativeHost().post({"ADSS", "CanShowSp", ""});
    h->frames(1);
    EXPECT_TRUE(ADSS::iscanshow);
    int lines = 0;
    // The match is exact, including the leading space. The second message must log again although
    // the flag is already set.
    for (auto& l : logcapture::lines()) lines += l.text == " iscanshow = true;";
    EXPECT_EQ(lines, 2);
}

// The host may allow adverts before any screen has asked the bridge for
// anything: the bridge exists from the run's first frame, so the flag is set.
TEST_F(AdvertBridgeTest, ACanShowSpSentBeforeAnyRequestReachesTheBridge) {
    // The old run is torn down first. A plain assignment would build the new harness while the old
    // one still existed.
    h.reset();
    h = std::make_unique<Harness>(assets.dir());  // a fresh run, no scene loaded yet
    nativeHost().post({"ADSS", "CanShowSp", ""});
    h->frames(1);
    // The flag is read without going through Ins(), which might create the bridge and hide that it
    // was absent when the message came.
    EXPECT_TRUE(ADSS::iscanshow);
    ASSERT_TRUE(h->load("A"));
    EXPECT_EQ(&ADSS::Ins(), h->find("/ADSS")->get<ADSS>()) << "the same bridge serves the first scene";
}

TEST_F(AdvertBridgeTest, MessagesToABridgeThatIsNotThereAreLost) {
    // Messages find their target by object name alone. The component is still alive after the
    // renaming, but the message must neither reach it nor create a new bridge.
    h->find("/ADSS")->setName("Elsewhere");
    nativeHost().post({"ADSS", "CanShowSp", ""});
    h->frames(1);
    EXPECT_FALSE(ADSS::iscanshow);
}

TEST_F(AdvertBridgeTest, ShowADAsksForAPanelOnActivationWhenEnabled) {
    h->engine().loadScene("B");
    h->frames(1);
    EXPECT_EQ(methods(h->native()), (std::vector<std::string>{"ShowAD_Panel"}));
    h->find("/Quiet")->setActive(true);
    EXPECT_EQ(h->native().calls.size(), 1u) << "isEnableShow false sends nothing";
    h->find("/Panel")->setActive(false);
    // Each activation asks again, so the total goes from 1 to 2 without a frame in between.
    h->find("/Panel")->setActive(true);
    EXPECT_EQ(h->native().calls.size(), 2u);
}

TEST_F(AdvertBridgeTest, SpeedUpHidesItsObjectOnceTheVideoIsEarned) {
    h->engine().loadScene("B");
    h->frames(2);
    EXPECT_FALSE(h->find("/Row/Image")->get<ui::Image>()->raycastTarget) << "taps pass through the image";
    h->find("/Row/SpeedUp")->get<ui::Button>()->click();
    // Looks only at the last call, because loading this scene has already sent a panel request.
    EXPECT_EQ(h->native().calls.back().method, "ShowAD_JL");
    // The request alone must not hide the gate. Only the reward callback below does.
    EXPECT_TRUE(h->find("/Gate")->activeSelf());
    nativeHost().post({"ADSS", "RVCallBack", ""});
    h->frames(1);
    EXPECT_FALSE(h->find("/Gate")->activeSelf());
}

// Uses the host directly, without a harness, and covers a call with a bare name as well as one
// with further arguments.
TEST(DesktopHost, EveryCallIsASilentNoOp) {
    DesktopHost host;
    logcapture::clear();
    host.call("ShowAD_YS");
    host.call("HWGameName", "Name", "OnName", "");
    EXPECT_TRUE(logcapture::lines().empty());
}

}  // namespace
