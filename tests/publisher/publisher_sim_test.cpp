// The desktop stand-in for the publisher: the advert gate, rewarded videos that
// pay only when watched, toasts, widget queries, and the overlay's place above
// the game.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GameComponents.h"
#include "app/Harness.h"
#include "platform/host/Runtime.h"
#include "platform/log/Log.h"
#include "platform/native/SimulatedPublisher.h"
#include "platform/render/Presentation.h"
#include "platform/ui/Widgets.h"
#include "publisher/ADSS.h"
#include "platform/ui/Layout.h"
#include "scenes/ScenePaths.h"
#include "support/Shots.h"
#include "support/TempAssets.h"
#include "platform/ui/UiScene.h"

using namespace mecha;

namespace {

// Receives widget answers as the game's widgets would.
class AnswerSink final : public Component {
public:
    // Static because the scene builds the component itself and the tests hold no pointer to it. It
    // outlives each test, so SetUp has to empty it.
    static inline std::vector<std::string> got;
    void OnAnswer(const std::string& text) { got.push_back(text); }
    // Publishes the handler under the string that the tests pass to QueryNative. Renaming one
    // without the other breaks the delivery of answers.
    static void describe(Fields<AnswerSink>& f) { f.action("OnAnswer", &AnswerSink::OnAnswer); }
};

constexpr const char* kVideo = "/PublisherSim/RewardedVideo";
constexpr const char* kClose = "/PublisherSim/RewardedVideo/Close";
constexpr const char* kCountdown = "/PublisherSim/RewardedVideo/Countdown/Label";
constexpr const char* kToast = "/PublisherSim/Toast";

// Gives each test a loaded "Shop" scene, a fresh simulated publisher and a reward counter. Tests
// drive time through the harness, so nothing here waits on a real clock.
struct PublisherSimTest : ::testing::Test {
    test::TempAssets assets;
    std::unique_ptr<Harness> h;
    // Borrowed: setNativeHost takes ownership of the object, so this is usable only until another
    // host is installed.
    SimulatedPublisher* sim = nullptr;
    int rewards = 0;

    void SetUp() override {
        // Must come before the load, since the scene text refers to the component by this name.
        registry().add<AnswerSink>("AnswerSink");
        AnswerSink::got.clear();
        // A shop screen whose one button covers the whole window.
        const char* shop = R"({"objects":[
            {"name":"Canvas","components":[{"type":"Canvas","sortingOrder":100}],"children":[
                {"name":"Buy","components":[
                    {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
                    {"type":"Image"},{"type":"Button"}]}]},
            {"name":"Widget","components":[{"type":"AnswerSink"}]}]})";
        assets.scene("Shop", shop);
        // Has no canvas and no button. It serves as somewhere to go when a test replaces the scene
        // during a video.
        assets.scene("Level", R"({"objects":[{"name":"Ground"}]})");
        h = std::make_unique<Harness>(assets.dir());
        auto host = std::make_unique<SimulatedPublisher>();
        // Taken before the move below, which leaves the unique_ptr empty.
        sim = host.get();
        setNativeHost(std::move(host));
        ASSERT_TRUE(h->load("Shop"));
        // The callback captures the fixture, so it must not be called once the test object is
        // gone.
        ADSS::Ins().rewardCallback = [this] { ++rewards; };
    }
    void TearDown() override {
        // The harness goes first, while the simulated publisher is still installed; then the plain
        // desktop host replaces it so that later tests start without a simulation.
        h.reset();
        setNativeHost(std::make_unique<DesktopHost>());
    }
    // A missing object counts as not shown, so this can be asked before any video has been
    // requested.
    bool videoShown() const { return h->find(kVideo) && h->find(kVideo)->activeInHierarchy(); }
    bool toastShown() const { return h->find(kToast) && h->find(kToast)->activeInHierarchy(); }
};

TEST_F(PublisherSimTest, CanShowSpArrivesOnceAboutASecondIn) {
    h->realSeconds(0.9);
    EXPECT_FALSE(ADSS::iscanshow);
    // Cleared between the two checks so that the count below covers just the stretch in which the
    // message arrives.
    logcapture::clear();
    h->realSeconds(5);
    EXPECT_TRUE(ADSS::iscanshow);
    int sent = 0;
    // Each comparison adds 0 or 1. The match is on the whole line, including its leading space, so
    // a change in the logged text makes the count 0.
    for (auto& l : logcapture::lines()) sent += l.text == " iscanshow = true;";
    EXPECT_EQ(sent, 1);
}

TEST_F(PublisherSimTest, CanShowSpIsLostWhenNoBridgeListensThenAndNeverResent) {
    // The message is addressed by object name, so a rename is enough to make it miss while the
    // component itself lives on.
    h->find("/ADSS")->setName("Gone");  // the bridge is not there when the message goes out
    h->realSeconds(1.5);
    h->find("/Gone")->setName("ADSS");
    // The name is right again for these five seconds, so a resend would be received and would turn
    // the flag on.
    h->realSeconds(5);
    EXPECT_FALSE(ADSS::iscanshow);
}

TEST_F(PublisherSimTest, TheDelayIsConfigurable) {
    // Replaces the fixture's host, so sim must not be used after this. The new host counts its own
    // delay: 2.9 s is short of 3, and 2.9 + 0.2 = 3.1 is past it.
    setNativeHost(std::make_unique<SimulatedPublisher>(SimulatedPublisherOptions{.canShowDelay = 3}));
    h->realSeconds(2.9);
    EXPECT_FALSE(ADSS::iscanshow);
    h->realSeconds(0.2);
    EXPECT_TRUE(ADSS::iscanshow);
}

// Paused, as the game is when a reward is offered from the pause screen: the
// video runs on real time all the same.
TEST_F(PublisherSimTest, AVideoWatchedToTheEndPaysOnceAndCloses) {
    // At this scale five real seconds are 0.00005 s of game time, so a countdown on scaled time
    // would still read 5 at the end of the test.
    h->engine().setTimeScale(0.00001f);
    ADSS::Ins().ShowAD_JL();
    h->frames(1);
    ASSERT_TRUE(videoShown());
    EXPECT_TRUE(sim->videoPlaying());
    EXPECT_EQ(h->text(kCountdown), "5 秒后获得奖励");
    // The label rounds up: with about 2.5 s left it reads 3. The next step brings the total to 4.9
    // s, just before the payment, and the last 0.2 s crosses the five-second mark.
    h->realSeconds(2.5);
    EXPECT_EQ(h->text(kCountdown), "3 秒后获得奖励");
    h->realSeconds(2.4);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(videoShown());
    h->realSeconds(0.2);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(videoShown());
    // Longer than a whole video, so a second payment or an unasked replay would show in the count.
    h->realSeconds(6);
    EXPECT_EQ(rewards, 1);
}

TEST_F(PublisherSimTest, ClosingEarlyPaysNothingAndTheNextVideoStillPays) {
    ADSS::Ins().ShowAD_JL();
    h->realSeconds(2);
    EXPECT_TRUE(h->tap(kClose));
    EXPECT_FALSE(videoShown());
    // Two seconds watched plus six is well past the five-second end, so a countdown that kept
    // running behind the closed overlay would have paid by now.
    h->realSeconds(6);
    EXPECT_EQ(rewards, 0);

    ADSS::Ins().ShowAD_JL();
    h->realSeconds(5.1);
    EXPECT_EQ(rewards, 1);
}

TEST_F(PublisherSimTest, ARequestWhileAVideoPlaysIsIgnored) {
    ADSS::Ins().ShowAD_JL();
    h->realSeconds(3);
    ADSS::Ins().ShowAD_JL();
    // 3 + 2.1 = 5.1 s since the first request. Had the second one restarted the countdown, it
    // would end at 8 s and the count here would be 0.
    h->realSeconds(2.1);
    EXPECT_EQ(rewards, 1) << "the first video ends on time; the second request did not restart it";
    EXPECT_FALSE(videoShown());
    // Also rules out a queued second video, which would run from about 5 s to 10 s and pay within
    // this wait.
    h->realSeconds(6);
    EXPECT_EQ(rewards, 1);
}

TEST_F(PublisherSimTest, TheVideoCoversTheGameAndOutlivesASceneLoad) {
    // Shows that the button takes a tap without the video, which gives the failed tap below its
    // meaning.
    ASSERT_TRUE(h->tap(paths::InappScene::kBuy));
    ADSS::Ins().ShowAD_JL();
    h->frames(1);
    EXPECT_FALSE(h->tap(paths::InappScene::kBuy)) << "the game under the video takes no presses";
    // The load falls inside the countdown. The steps after it add up to 2 + 3.1 = 5.1 s, so the
    // payment shows that the countdown carried on across the load.
    h->engine().loadScene("Level");
    h->realSeconds(2);
    EXPECT_TRUE(videoShown());
    h->realSeconds(3.1);
    EXPECT_EQ(rewards, 1);
}

TEST_F(PublisherSimTest, AdvertToastsShowBrieflyPayNothingAndLetTheGameBeTapped) {
    for (const char* method : {"ShowAD_YS", "ShowAD_Panel", "ShowAD_Test"}) {
        SCOPED_TRACE(method);
        // Goes straight to the host by method name, without the ADSS bridge.
        nativeHost().call(method);
        h->frames(1);
        EXPECT_TRUE(toastShown());
        EXPECT_FALSE(h->text("/PublisherSim/Toast/Label").empty());
        EXPECT_TRUE(h->tap(paths::InappScene::kBuy));
        // The toast must be gone before the next turn of the loop, or the check that a toast is
        // shown could pass on the previous method's toast.
        h->realSeconds(1.6);
        EXPECT_FALSE(toastShown());
    }
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(sim->videoPlaying());
}

TEST_F(PublisherSimTest, QueriesAreAnsweredFromTheTableByMethodName) {
    sim->setAnswer("HWServer", "local");
    sim->setAnswer("HWGameName", "Mecha City");
    // Asked in a different order from the one the answers were set in. The sink must follow the
    // order of the questions, and the unknown name must deliver nothing at all, not an empty
    // string.
    for (const char* method : {"HWGameName", "HWServer", "HWNoSuchQuery"})
        ADSS::Ins().QueryNative(method, "Widget", "OnAnswer", "ignored");
    h->frames(1);
    EXPECT_EQ(AnswerSink::got, (std::vector<std::string>{"Mecha City", "local"}));
}

TEST_F(PublisherSimTest, TheGameNameHasADefaultAnswer) {
    ADSS::Ins().QueryNative("SetGameName", "Widget", "OnAnswer", "");
    h->frames(1);
    EXPECT_EQ(AnswerSink::got, (std::vector<std::string>{"机甲城市"}));
}

TEST_F(PublisherSimTest, HouseKeepingCallsAndShareAreLoggedNotExecuted) {
    struct Case {
        std::function<void()> call;
        const char* logged;
    };
    const Case cases[] = {
        {[] { ADSS::Ins().CleanPackageData(); }, "CleanPackageData"},
        {[] { ADSS::Ins().StartGame(); }, "StartGame"},
        {[] { ADSS::Ins().GameExit(); }, "GameExit"},
        {[] { nativeHost().share("Mecha City", "https://example.com/app"); }, "Mecha City | https://example.com/app"},
    };
    for (auto& c : cases) {
        // Emptied for each case, so a line logged by an earlier call cannot satisfy this one.
        logcapture::clear();
        c.call();
        EXPECT_TRUE(logcapture::contains(c.logged)) << c.logged;
    }
    // Gives a quit request from GameExit time to surface before the check.
    h->frames(2);
    EXPECT_FALSE(h->engine().quitRequested());
    EXPECT_EQ(rewards, 0);
}

// A real picture: the overlay is drawn over a bright game canvas. Needs a
// display (xvfb-run); skipped elsewhere.
TEST(PublisherSimPicture, TheVideoIsDrawnOverEverything) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    // The final 0 keeps a value that the user has already set. It has to precede the creation of
    // the runtime, which sets up the graphics.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setNativeHost(std::make_unique<SimulatedPublisher>());
    RuntimeOptions ro;
    ro.assetDir = "/nonexistent";
    ro.registerGameTypes = registerAllComponents;
    // Hidden but not headless: the frames are really drawn, without a window appearing on the
    // desktop.
    ro.presentation = {.headless = false, .vsync = false, .audio = false, .hidden = true};
    std::string error;
    auto rt = Runtime::create(std::move(ro), error);
    ASSERT_TRUE(rt) << error;
    // The order 30000 is far above the 100 of the shop canvas, so the overlay has to sort above
    // even a very high game canvas.
    mecha::testing::UiScene::place(rt->engine(), R"([
        {"name":"Canvas","components":[{"type":"Canvas","sortingOrder":30000}],"children":[
            {"name":"Backdrop","components":[
                {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
                {"type":"Image","color":[1,1,1,1]}]}]}])");
    Presentation* p = &rt->presentation();
    nativeHost().call("ShowAD_JL");
    nativeHost().call("ShowAD_YS");
    for (int i = 0; i < 60; ++i) {
        rt->frame(1.0f / 60);
        // The last of the 60 frames is drawn but not presented, so the capture below follows
        // directly on its drawing. The frames add up to one second, well inside the video.
        if (i + 1 < 60) p->present();
    }
    Bitmap b;
    ASSERT_TRUE(p->capture(b));
    // Set to look at the picture.
    if (const char* out = std::getenv("MECHA_PICTURE_OUT")) p->screenshot(out, error);
    // A corner of the window is the shade, far darker than the white game behind it.
    const uint8_t* corner = b.at(4, b.height - 4);
    // The three channels of the white backdrop add up to 765, so a sum under 60 means an average
    // below 20 of 255.
    EXPECT_LT(corner[0] + corner[1] + corner[2], 60);
    // The runtime is torn down before the host it was using is replaced.
    rt.reset();
    setNativeHost(std::make_unique<DesktopHost>());
}

}  // namespace

namespace {

// Compares bounding boxes on screen. When either rectangle cannot be computed it answers true, so
// a caller that expects no overlap fails instead of passing on missing data.
bool overlaps(SceneObject& a, SceneObject& b) {
    ui::ElementRect ra, rb;
    if (!ui::computeRect(a, ra) || !ui::computeRect(b, rb)) return true;
    Vec2 alo, ahi, blo, bhi;
    ra.screenBounds(alo, ahi);
    rb.screenBounds(blo, bhi);
    // Strict comparisons, so boxes that merely share an edge do not overlap: 0..10 and 10..20 fail
    // on 10 < 10.
    return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
}

}  // namespace

// Pausing a level shows a native advert; its toast stays up a moment after
// the player resumes. It keeps to the bottom edge, off the level's timer and
// kill counter and off the screens' titles. With a display the level is also
// drawn (written to MECHA_SHOTS_DIR when set; docs/screenshots/ keeps it).
TEST(PublisherSimOverLevel, TheAdvertToastKeepsClearOfTheHudTop) {
    const bool window = std::getenv("DISPLAY") != nullptr;
    if (window) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    {
        Harness h(defaultAssetDir(), false, window);
        // Installed before the scene loads and the pause button is tapped, so the advert call
        // reaches the simulation.
        setNativeHost(std::make_unique<SimulatedPublisher>());
        ASSERT_TRUE(h.load("MainScene"));
        h.frames(2);
        // The instruction screen is dismissed before the pause button is tapped.
        ASSERT_TRUE(h.tap(paths::MainScene::kInstructionContinue));
        h.seconds(0.5);
        ASSERT_TRUE(h.tap(paths::MainScene::kPauseButton));
        ASSERT_TRUE(h.tap(paths::MainScene::kResume));
        h.frames(10);
        SceneObject* toast = h.find(kToast);
        ASSERT_TRUE(toast && toast->activeInHierarchy()) << "the pause's advert toast is still up";
        for (const char* hud : {"/Canvas/HUD/TimerPanel", "/Canvas/HUD/KillPanel", "/Canvas/HUD/Status",
                                "/Canvas/HUD/CoinPanel"})
            EXPECT_FALSE(overlaps(*toast, *h.find(hud))) << hud;
        ui::ElementRect r;
        ASSERT_TRUE(ui::computeRect(*toast, r));
        Vec2 lo, hi;
        r.screenBounds(lo, hi);
        // Screen y grows upwards, so hi.y is the toast's top edge. In a window 720 high it has to
        // stay below 180.
        EXPECT_LT(hi.y, 0.25f * ui::screenSize().y) << "on the bottom edge";
        if (window) {
            // A fatal failure inside a helper returns from the helper alone; this wrapper makes it
            // end the test as well.
            ASSERT_NO_FATAL_FAILURE(test::shoot(h, "publisher-toast-in-level.png"));
        }
    }
    setNativeHost(std::make_unique<DesktopHost>());
}
