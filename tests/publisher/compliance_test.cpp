// The compliance widgets and screens on the real scenes ("Splash", "Home",
// "Policy", "MainMenu"), and on small fixtures where a real scene has no such case.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/native/NativeHost.h"
#include "platform/native/SimulatedPublisher.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Widgets.h"
#include "publisher/ComplianceScreens.h"
#include "publisher/ComplianceWidgets.h"
#include "scenes/ScenePaths.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

int callsOf(const RecordingHost& h, const std::string& method) {
    int n = 0;
    for (auto& c : h.calls) n += c.method == method;
    return n;
}

// Compares the whole text of a line, unlike logcapture::contains, so a longer line that merely
// includes the text is not counted.
int logged(std::string_view line) {
    int n = 0;
    for (auto& l : logcapture::lines()) n += l.text == line;
    return n;
}

// Runs on the real "Home" scene. `h` is bound to the object `run` owns, so `run` has to stay
// declared first.
struct ComplianceTest : ::testing::Test {
    std::unique_ptr<Harness> run = std::make_unique<Harness>();
    Harness& h = *run;
    void SetUp() override {
        // Cleared before the load, so that lines written while the scene starts are part of what a
        // test counts.
        logcapture::clear();
        ASSERT_TRUE(h.load("Home"));
        h.frames(1);
        // The sign-in panel opens by itself on the first visit and covers the hub.
        ASSERT_TRUE(h.tap("/AdMore/签到/Box/Close"));
    }
};

// Each request carries the name of the object that asks, the method to call back and the test
// value "-1". GameName and Contact share the callback setEmail, so only the object name tells
// their answers apart.
TEST_F(ComplianceTest, EveryWidgetAsksWithItsObjectCallbackAndTestValue) {
    struct Case {
        const char* method;
        std::vector<std::string> args;
    } cases[] = {
        {"SetGameName", {"GameName", "setEmail", "-1"}},
        {"SetEmail", {"Contact", "setEmail", "-1"}},
        {"SetPolicy", {"PolicyLink", "setPolicy", "-1"}},
        {"SetMoreGame", {"MoreGames", "setMoreGame", "-1"}},
        {"SetZhuXiao", {"Cancel", "setZhuXiao", "-1"}},
    };
    for (const Case& c : cases) {
        bool found = false;
        // Searches all recorded calls, because other calls are mixed in and the order of the
        // widgets does not matter.
        for (auto& call : h.native().calls) found |= call.method == c.method && call.args == c.args;
        EXPECT_TRUE(found) << c.method;
    }
}

TEST_F(ComplianceTest, MinusOneHidesAWidgetAndOtherAnswersFillTheTexts) {
    // A message names the object, the method and the value. It is queued by post and takes effect
    // during the next frame, hence the frame before the checks.
    nativeHost().post({"GameName", "setEmail", "机甲城市"});
    nativeHost().post({"Contact", "setEmail", "mecha.help"});
    nativeHost().post({"MoreGames", "setMoreGame", "1"});
    h.frames(1);
    EXPECT_EQ(h.text("/Canvas/Compliance/GameName"), "机甲城市");
    // The answer holds only the part before the @; the widget adds the label and the mail domain.
    EXPECT_EQ(h.text("/Canvas/Compliance/Contact/Text"), "客服邮箱：mecha.help@publisher-services.example");
    EXPECT_TRUE(h.find("/Canvas/Compliance/MoreGames")->activeInHierarchy());

    // GameName is visible with a text by now, so "-1" has to hide it again and not just keep it
    // from appearing.
    nativeHost().post({"GameName", "setEmail", "-1"});
    nativeHost().post({"PolicyLink", "setPolicy", "-1"});
    h.frames(1);
    EXPECT_FALSE(h.find("/Canvas/Compliance/GameName")->activeSelf());
    EXPECT_FALSE(h.find("/Canvas/Compliance/PolicyLink")->activeSelf());
    EXPECT_EQ(logged("隐藏GameName"), 1);
    EXPECT_EQ(logged("隐藏PolicyLink"), 1);
}

TEST(ComplianceContact, TheContactLineIsNeverAButton) {
    test::TempAssets assets;
    // The scene gives the contact line a Button and its own MailDomain, so the test can show both
    // that the button is switched off and that the domain is taken from the scene.
    assets.scene("A", R"({"objects":[{"name":"Mail","components":[{"type":"Image"},{"type":"Button"},
        {"type":"EmailManager","MailDomain":"@mail.example"}],
        "children":[{"name":"Text","components":[{"type":"Text","text":"客服"}]}]}]})");
    Harness fixture(assets.dir());
    ASSERT_TRUE(fixture.load("A"));
    EXPECT_FALSE(fixture.find("/Mail")->get<ui::Button>()->interactable);
    // A tap reports false when nothing took it, so the disabled button is checked by its effect as
    // well as by its field.
    EXPECT_FALSE(fixture.tap("/Mail"));
    nativeHost().post({"Mail", "setEmail", "help"});
    fixture.frames(1);
    EXPECT_EQ(fixture.text("/Mail/Text"), "客服邮箱：help@mail.example") << "the scene's mail domain";
}

TEST_F(ComplianceTest, ALinkActivatedThreeTimesAsksThriceAndClicksOnce) {
    SceneObject* link = h.find("/Canvas/Compliance/PolicyLink");
    // The load activated the link once and this loop does so twice more, which makes the three
    // requests expected below.
    for (int i = 0; i < 2; ++i) {
        link->setActive(false);
        link->setActive(true);
    }
    EXPECT_EQ(callsOf(h.native(), "SetPolicy"), 3);
    EXPECT_TRUE(link->get<PolicyManager>()->FirstEnable);
    // Drops the requests so far, so that the counts below come from the taps. If every activation
    // had added another click listener, one tap would now open the policy three times.
    h.native().calls.clear();
    ASSERT_TRUE(h.tap("/Canvas/Compliance/PolicyLink"));
    EXPECT_EQ(callsOf(h.native(), "Policy"), 1);
    ASSERT_TRUE(h.tap("/Canvas/Compliance/MoreGames"));
    EXPECT_EQ(callsOf(h.native(), "MoreGame"), 1);
    ASSERT_TRUE(h.tap("/Canvas/Compliance/Cancel"));
    EXPECT_EQ(callsOf(h.native(), "CleanPackageData"), 1);
}

// A launch opens the splash, whose privacy notice comes 3 s in and alone leads
// on: agreeing there loads the main menu (build index 2).
TEST(ComplianceLaunch, TheFirstSceneIsThePrivacyNoticeAndAgreeLeadsToTheMenu) {
    Harness h;
    logcapture::clear();
    // Pins the positions in the build list, because the first scene and the one behind Agree are
    // reached by index: a scene inserted before them would change where consent leads.
    ASSERT_EQ(h.engine().buildList().at(0), "Splash");
    ASSERT_EQ(h.engine().buildList().at(2), "MainMenu");
    ASSERT_TRUE(h.load(h.engine().buildList()[0]));
    EXPECT_FALSE(h.find(paths::Splash::kPrivacyNotice)->activeSelf());
    h.realSeconds(2.9);
    EXPECT_FALSE(h.find(paths::Splash::kPrivacyNotice)->activeSelf());
    // 2.9 and 0.2 make 3.1 seconds, just past the delay, so the two checks enclose the moment the
    // notice appears.
    h.realSeconds(0.2);
    EXPECT_TRUE(h.find(paths::Splash::kPrivacyNotice)->activeInHierarchy());
    EXPECT_EQ(logged("policyShow"), 1);
    // Far longer than the delay, to show that no timer leads on by itself.
    h.realSeconds(30);
    EXPECT_EQ(h.engine().sceneName(), "Splash") << "no way on without consent";
    ASSERT_TRUE(h.tap(paths::Splash::kAgree));
    h.frames(1);
    EXPECT_EQ(h.engine().sceneName(), "MainMenu");

    // A later splash of the same launch shows no notice and goes straight on.
    ASSERT_TRUE(h.load("Splash"));
    h.frames(1);
    EXPECT_EQ(h.engine().sceneName(), "MainMenu") << "the second splash of a launch";
    // Waits past the 3-second delay again, so a notice still pending from the second splash would
    // show up in the counts below. Both stay at 1, the value from the first splash.
    h.realSeconds(4);
    EXPECT_EQ(logged("!isNoFirst"), 1);
    EXPECT_EQ(logged("policyShow"), 1);
}

TEST(ComplianceLaunch, EveryLaunchAsksAgain) {
    for (int launch = 0; launch < 2; ++launch) {
        Harness h;  // a new process: the flag is not stored
        // Each launch counts its own lines; without this the second round would find two.
        logcapture::clear();
        ASSERT_TRUE(h.load("Splash"));
        h.realSeconds(3.1);
        EXPECT_TRUE(h.find(paths::Splash::kPrivacyNotice)->activeInHierarchy()) << launch;
        EXPECT_EQ(logged("!isNoFirst"), 1);
    }
}

// Without consent the game does not go on: the first refusal of a launch
// explains why, the second leaves the app.
TEST(ComplianceLaunch, RefusingExplainsOnceThenQuits) {
    // Each row refuses twice. The third changes scene in between, to show that the first refusal
    // is remembered for the launch and not by the screen.
    struct Case {
        const char* scene;
        std::string root;  // the consent screen's box
        bool readFirst;    // the player opens the full policy between the refusals
    };
    const Case cases[] = {
        {"Splash", "/Splash/policy/Box", false},
        {"Policy", "/Canvas/Box", false},
        {"Splash", "/Splash/policy/Box", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.readFirst ? " then the full policy" : ""));
        Harness h;
        ASSERT_TRUE(h.load(c.scene));
        // Long enough for the splash's notice to be up; the Policy scene has its box from the
        // start.
        h.realSeconds(3.5);
        EXPECT_FALSE(h.find(c.root + "/Tip")->activeSelf());
        ASSERT_TRUE(h.tap(c.root + "/Refuse"));
        h.frames(1);
        EXPECT_TRUE(h.find(c.root + "/Tip")->activeInHierarchy());
        EXPECT_FALSE(h.engine().quitRequested());
        EXPECT_EQ(h.engine().sceneName(), c.scene);
        std::string refuse = c.root + "/Refuse";
        // Opening the full text loads another consent screen whose own tip is still hidden. The
        // next refusal there must quit all the same, as it is the second of this launch.
        if (c.readFirst) {
            ASSERT_TRUE(h.tap(c.root + "/Full"));
            h.frames(1);
            ASSERT_EQ(h.engine().sceneName(), "Policy");
            EXPECT_FALSE(h.find("/Canvas/Box/Tip")->activeSelf());
            refuse = paths::Policy::kRefuse;
        }
        ASSERT_TRUE(h.tap(refuse));
        EXPECT_TRUE(h.engine().quitRequested());
    }
}

TEST_F(ComplianceTest, TheConsentScreenWaitsForAButtonAndAgreeLoadsIndexTwo) {
    ASSERT_TRUE(h.load("Policy"));
    h.realSeconds(5);
    EXPECT_EQ(h.engine().sceneName(), "Policy");
    ASSERT_TRUE(h.tap(paths::Policy::kAgree));
    h.frames(1);
    // Checked against the build list and by name, so a reordered list cannot make the test pass
    // with the wrong scene.
    EXPECT_EQ(h.engine().sceneName(), h.engine().buildList()[2]);
    EXPECT_EQ(h.engine().sceneName(), "MainMenu");
}

// An m_index of 0 leads to the scene called Policy, which has build index 1 here. It is not taken
// as a build index, since 0 would be the Start scene itself.
TEST(ComplianceStart, AStartScreenWithIndexZeroOpensThePolicyAfterTwoSeconds) {
    test::TempAssets assets;
    assets.scene("Start", R"({"objects":[{"name":"Start","components":[{"type":"DidiStart","m_index":0}]}]})");
    assets.scene("Policy", R"({"objects":[{"name":"Consent"}]})");
    assets.write("scenes/build.json", R"({"scenes":["Start","Policy"]})");
    Harness h(assets.dir());
    ASSERT_TRUE(h.load("Start"));
    // 1.9 and then 0.2 seconds enclose the two-second delay.
    h.seconds(1.9);
    EXPECT_EQ(h.engine().sceneName(), "Start");
    h.seconds(0.2);
    EXPECT_EQ(h.engine().sceneName(), "Policy");
}

// Each period is probed at 89.5 and 90.1 seconds. The reminder comes with a pause and one
// ShowAD_YS call, which is what the test counts.
TEST_F(ComplianceTest, TheEyeReminderPausesEveryNinetySecondsOfPlay) {
    ASSERT_TRUE(h.find(paths::Splash::kReminder));
    EXPECT_FALSE(h.find(paths::Splash::kReminder)->activeSelf());
    h.native().calls.clear();
    h.realSeconds(89.5);
    EXPECT_FALSE(h.find(paths::Splash::kReminder)->activeSelf());
    h.realSeconds(0.6);
    EXPECT_TRUE(h.find(paths::Splash::kReminder)->activeInHierarchy());
    EXPECT_EQ(h.engine().timeScale(), 0);
    EXPECT_EQ(callsOf(h.native(), "ShowAD_YS"), 1);
    // Paused, no second reminder comes however long the player waits.
    h.realSeconds(200);
    // 200 seconds would hold two more periods if the count went on, so an unchanged number shows
    // that it stands still during the pause.
    EXPECT_EQ(callsOf(h.native(), "ShowAD_YS"), 1);
    ASSERT_TRUE(h.tap(paths::Splash::kReminderOK));
    EXPECT_EQ(h.engine().timeScale(), 1);
    EXPECT_FALSE(h.find(paths::Splash::kReminder)->activeSelf());
    // The next period is a full 90 seconds after the reminder is closed; the 200 seconds spent
    // waiting do not shorten it.
    h.realSeconds(89.5);
    EXPECT_EQ(callsOf(h.native(), "ShowAD_YS"), 1);
    h.realSeconds(0.6);
    EXPECT_EQ(callsOf(h.native(), "ShowAD_YS"), 2);
}

// Every player meets the reminder, not only those who open the hub: it comes
// with the launch's first scene and keeps its clock across the scenes after.
TEST(ComplianceLaunch, TheEyeReminderComesAfterNinetySecondsOfPlayWithoutTheHub) {
    // Passes the splash, the menu and three more scenes without ever loading Home, spending 3.5
    // seconds and then three times 15 on the way.
    Harness h;
    ASSERT_TRUE(h.load(h.engine().buildList()[0]));
    h.realSeconds(3.5);
    ASSERT_TRUE(h.tap(paths::Splash::kAgree));
    h.frames(1);
    ASSERT_EQ(h.engine().sceneName(), "MainMenu");
    for (const char* scene : {"InappScene", "LevelManager", "MainScene"}) {
        h.realSeconds(15);
        ASSERT_TRUE(h.load(scene)) << h.engine().fatalError();
    }
    h.frames(1);
    ASSERT_TRUE(h.tap(paths::MainScene::kInstructionContinue));
    // Fetched once and used until the end, as the object is to stay in place while the level runs.
    SceneObject* reminder = h.find(paths::Splash::kReminder);
    ASSERT_TRUE(reminder);
    // Waits only for what is missing to 89.5 seconds of engine time, so the frames used for
    // loading and tapping do not move the check past the 90-second mark.
    h.realSeconds(89.5 - h.engine().time());
    EXPECT_FALSE(reminder->activeSelf());
    EXPECT_EQ(h.engine().timeScale(), 1);
    h.realSeconds(1);
    EXPECT_TRUE(reminder->activeInHierarchy());
    EXPECT_EQ(h.engine().timeScale(), 0) << "the level is paused under it";
    EXPECT_EQ(h.engine().sceneName(), "MainScene");
    // The phone's back button closes it as it closes every other dialog, and
    // only it: the level under it is not paused by the same press.
    input().push(InputEvent::keyDown(Key::Escape));
    input().push(InputEvent::keyUp(Key::Escape));
    h.frames(2);
    EXPECT_FALSE(reminder->activeSelf());
    EXPECT_EQ(h.engine().timeScale(), 1);
    EXPECT_FALSE(h.find(paths::MainScene::kPausePanel)->activeSelf());
}

// The fixture has already opened Home and the loop opens it once more. The reminder from the first
// visit survives scene changes, so the one brought by the second visit has to give way.
TEST_F(ComplianceTest, TheReminderLivesOnceAcrossVisitsOfItsScene) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(h.load(i % 2 ? "Home" : "LevelManager"));
        h.frames(2);
    }
    int reminders = 0;
    // An object already marked for destruction may still be in the list and is left out.
    for (auto* o : h.engine().liveObjects()) reminders += o->get<EyeProtectionUI>() != nullptr && !o->destroying();
    EXPECT_EQ(reminders, 1);
    // The survivor must be the very one that _instance points to; a pointer to the removed copy
    // would leave the reminder unreachable.
    EXPECT_EQ(EyeProtectionUI::_instance.get(), h.find("/EyeProtection")->get<EyeProtectionUI>());
}

// Without a stored level the count starts at 0 and opens "1"; level 4 opens "5". That scene has
// build index 2, so the number is used as a name and not as an index.
TEST(ComplianceHome, StartLoadsTheSceneNamedByLevelPlusOne) {
    test::TempAssets assets;
    assets.scene("Hub", R"({"objects":[{"name":"Hub","components":[{"type":"homeSrc"}]}]})");
    assets.scene("1", R"({"objects":[{"name":"One"}]})");
    assets.scene("5", R"({"objects":[{"name":"Five"}]})");
    assets.write("scenes/build.json", R"({"scenes":["Hub","1","5"]})");
    struct Case {
        std::optional<int> level;
        const char* scene;
    } cases[] = {{std::nullopt, "1"}, {4, "5"}};
    for (const Case& c : cases) {
        Harness h(assets.dir());
        // Stored before the hub is loaded, so the value is there whenever the hub reads it.
        if (c.level) prefs().setInt("Level", *c.level);
        ASSERT_TRUE(h.load("Hub"));
        // Called directly, because this small scene has no button to tap.
        h.find("/Hub")->get<homeSrc>()->开始游戏();
        h.frames(1);
        EXPECT_EQ(h.engine().sceneName(), c.scene);
    }
}

TEST_F(ComplianceTest, TheHubsStartButtonLeadsThroughSceneOneToLevelSelect) {
    ASSERT_TRUE(h.tap(paths::Home::kStart));
    h.frames(1);
    EXPECT_EQ(h.engine().sceneName(), "1");
    EXPECT_FALSE(h.find("/AdMore/主页")->activeSelf()) << "the panel's balances stay behind";
    // Scene "1" is only a stop on the way: it moves on by itself within about three seconds.
    h.seconds(3.1);
    EXPECT_EQ(h.engine().sceneName(), "LevelManager");
}

TEST(ComplianceMenu, TheMainMenuCarriesTheWidgetsAndTheWayToTheHub) {
    Harness h;
    ASSERT_TRUE(h.load("MainMenu"));
    // Time for repeated requests to show: each widget must still have asked only once.
    h.realSeconds(3);
    for (const char* method : {"SetGameName", "SetEmail", "SetPolicy", "SetMoreGame", "SetZhuXiao"})
        EXPECT_EQ(callsOf(h.native(), method), 1) << method;
    ASSERT_TRUE(h.tap("/Canvas/Welfare"));
    h.frames(1);
    EXPECT_EQ(h.engine().sceneName(), "Home");
}

TEST(ComplianceSim, TheSimulatedPublisherAnswersTheWidgets) {
    Harness h;
    auto sim = std::make_unique<SimulatedPublisher>();
    // Set while `sim` still owns the object; after the move below the pointer is null. The answer
    // "-1" makes the policy link the one widget to hide.
    sim->setAnswer("SetPolicy", "-1");
    // Replaces the host before the scene is loaded, because the widgets send their requests as
    // they are activated.
    setNativeHost(std::move(sim));
    prefs().setInt("Score", 500);
    ASSERT_TRUE(h.load("Home"));
    // No test code posts a message here: the frames let the requests go out and the simulated
    // answers come back.
    h.frames(2);
    ASSERT_TRUE(h.tap("/AdMore/签到/Box/Close"));
    EXPECT_EQ(h.text("/Canvas/Compliance/GameName"), "机甲城市");
    EXPECT_EQ(h.text("/Canvas/Compliance/Contact/Text"), "客服邮箱：mechacity@publisher-services.example");
    EXPECT_FALSE(h.find("/Canvas/Compliance/PolicyLink")->activeSelf());
    EXPECT_TRUE(h.find("/Canvas/Compliance/Cancel")->activeInHierarchy());
    // Account cancellation on the desktop clears what the device would.
    ASSERT_TRUE(h.tap("/Canvas/Compliance/Cancel"));
    EXPECT_FALSE(prefs().hasKey("Score"));
    // Puts a desktop host back, so the simulated answers do not stay in place after this test.
    setNativeHost(std::make_unique<DesktopHost>());
}

}  // namespace
