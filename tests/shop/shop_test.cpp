// The robot shop: browsing with the advert-gated step, buying at and below the
// price, the coin video paid once per video, the developer's key, the robot
// chosen for the level, and the full reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Harness.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/native/NativeHost.h"
#include "platform/native/SimulatedPublisher.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Widgets.h"
#include "publisher/ADSS.h"
#include "hero/RobotStats.h"
#include "hero/transform_control.h"
#include "platform/character/HeroController.h"
#include "scenes/ScenePaths.h"
#include "shop/Turntable.h"
#include "shop/inapppurchase.h"

using namespace mecha;

namespace {

// Stands in the price label in place of the number once a robot is owned. The tests compare the
// whole string, so a change of wording in the shop has to be made here too.
constexpr const char* kOwned = "机甲已启动";

// The real shop: Blaze (owned from the start), Thunder 1500, Titan 3000.
constexpr int kThunder = 1500, kTitan = 3000;

// Owns one running game per test. The store starts empty, so a test that needs coins or owned
// robots writes them to prefs after fresh() and before open(), because the shop reads them as it
// starts.
struct ShopTest : ::testing::Test {
    std::unique_ptr<Harness> h;

    void SetUp() override { fresh(); }
    void TearDown() override {
        h.reset();
        // The native host is process-wide and some tests install their own, so the plain desktop
        // one is put back after the harness is gone. Otherwise the next test could inherit a
        // simulated publisher.
        setNativeHost(std::make_unique<DesktopHost>());
    }
    // A new run: empty store, fresh process state.
    void fresh() {
        // The old harness has to go before the new one is built. Assigning alone would construct
        // the new one while the old still lived, and the old destructor would then run over state
        // the new one had just set up.
        h.reset();
        h = std::make_unique<Harness>();
    }

    // Opens the shop and runs its first frame.
    inapppurchase& open() {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this helper returns a
        // reference. If the load fails the test therefore goes on.
        EXPECT_TRUE(h->load("InappScene"));
        h->frames(1);
        return *shop();
    }
    inapppurchase* shop() const { return h->find("/Canvas")->get<inapppurchase>(); }
    bool shown(const std::string& path) const { return h->find(path)->activeInHierarchy(); }
    bool robotShown(int i) const { return shop()->items[size_t(i)]->activeInHierarchy(); }
    float fill(const char* bar) const {
        // Row and bar share a name: "Health" reads /Canvas/Info/Stats/HealthRow/Health. The result
        // is a fraction of the full bar, comparable with the shop's P_ lists.
        return h->find(std::string("/Canvas/Info/Stats/") + bar + "Row/" + bar)->get<ui::Image>()->fillAmount;
    }
    // The host's record grows for as long as the harness lives. A test that wants the effect of
    // one late step takes the count before it and compares the difference.
    int calls(const char* method) const {
        int n = 0;
        for (auto& c : h->native().calls) n += c.method == method;
        return n;
    }
    // Switches the arrows from steps of two to steps of one. The message needs a frame to take
    // effect, so the step changes only once this has returned.
    void allowAdverts() {
        ADSS::Ins();
        h->native().post({"ADSS", "CanShowSp", ""});
        h->frames(1);
    }
    // Down and up arrive in the same frame, so the shop must react to the press itself and cannot
    // rely on seeing the key held in a later frame.
    void pressKey(Key k) {
        input().push(InputEvent::keyDown(k));
        input().push(InputEvent::keyUp(k));
        h->frames(1);
    }
};

TEST_F(ShopTest, FirstVisitOnAnEmptyStoreShowsTheFirstRobotOwned) {
    // Cleared before the shop opens, so the advert-state line looked for below must have been
    // written by this opening.
    logcapture::clear();
    inapppurchase& s = open();
    EXPECT_EQ(s.currentItem, 0);
    EXPECT_TRUE(robotShown(0));
    EXPECT_FALSE(robotShown(1));
    EXPECT_FALSE(robotShown(2));
    EXPECT_TRUE(shown("/Stage/Cars/Turn/BlazeCar"));
    // The store was empty, so opening the shop wrote this key itself. The key is "item" followed
    // by the robot's name, and a value of 1 means owned.
    EXPECT_EQ(prefs().getInt("itemBlaze"), 1);
    EXPECT_EQ(s.ownershipKey(0), "itemBlaze");
    EXPECT_EQ(h->text("/Canvas/Price/Label"), kOwned);
    EXPECT_FALSE(shown(paths::InappScene::kBuy));
    EXPECT_TRUE(shown(paths::InappScene::kPlay));
    EXPECT_FALSE(shown("/Canvas/Lock"));
    EXPECT_FALSE(shown(paths::InappScene::kPrevious));
    EXPECT_TRUE(shown(paths::InappScene::kNext));
    EXPECT_EQ(h->text("/Canvas/Header/Coins/Amount"), "0");
    EXPECT_EQ(s.items[0]->get<Animator>()->currentState(), s.Animations[0]);
    EXPECT_TRUE(logcapture::contains("当前广告显示状态False"));
    // The header shows 0 for a missing balance, but reading it must not create the key.
    EXPECT_FALSE(prefs().hasKey("Score")) << "opening the shop credits nothing";
}

TEST_F(ShopTest, BeforeAdvertsAreAllowedTheArrowsStepOverTheMiddleRobot) {
    inapppurchase& s = open();
    // Without adverts the step is two: 0 goes to 2, and later 2 goes back to 0. Several tests
    // below use this to reach Titan with a single step.
    ASSERT_TRUE(h->tap(paths::InappScene::kNext));
    h->frames(1);
    EXPECT_EQ(s.currentItem, 2);
    EXPECT_FALSE(robotShown(0));
    EXPECT_FALSE(robotShown(1));
    EXPECT_TRUE(robotShown(2));
    EXPECT_TRUE(shown("/Stage/Cars/Turn/TitanCar"));
    EXPECT_FALSE(shown("/Stage/Cars/Turn/BlazeCar"));
    EXPECT_EQ(s.items[2]->get<Animator>()->currentState(), s.Animations[2]);
    EXPECT_FALSE(shown(paths::InappScene::kNext));
    EXPECT_FALSE(h->tap(paths::InappScene::kNext)) << "the hidden arrow takes no tap";
    s.NextItem();  // and the operation itself refuses to go past the end
    EXPECT_EQ(s.currentItem, 2);
    ASSERT_TRUE(h->tap(paths::InappScene::kPrevious));
    h->frames(1);
    EXPECT_EQ(s.currentItem, 0);
    EXPECT_TRUE(robotShown(0));
    EXPECT_FALSE(robotShown(1));
    EXPECT_FALSE(shown(paths::InappScene::kPrevious));
}

TEST_F(ShopTest, OnceAdvertsAreAllowedTheArrowsVisitEveryRobotInTurn) {
    inapppurchase& s = open();
    allowAdverts();
    struct Step {
        const char* arrow;
        int robot;
        bool previousShown, nextShown;
    };
    // The walk goes 0, 1, 2, 1, 0. The two flags tell which arrows must be visible after the step,
    // so an arrow disappears exactly at its own end of the row.
    const Step walk[] = {{paths::InappScene::kNext, 1, true, true},     {paths::InappScene::kNext, 2, true, false},
                         {paths::InappScene::kPrevious, 1, true, true}, {paths::InappScene::kPrevious, 0, false, true}};
    for (const Step& st : walk) {
        ASSERT_TRUE(h->tap(st.arrow)) << st.arrow << " towards " << st.robot;
        h->frames(1);
        EXPECT_EQ(s.currentItem, st.robot);
        // All three robots are checked after every step, because a robot left visible from the
        // step before would stand inside the new one.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(robotShown(i), i == st.robot) << "robot " << i;
        EXPECT_EQ(shown(paths::InappScene::kPrevious), st.previousShown) << "on robot " << st.robot;
        EXPECT_EQ(shown(paths::InappScene::kNext), st.nextShown) << "on robot " << st.robot;
    }
    s.PreviousItem();
    EXPECT_EQ(s.currentItem, 0) << "nothing before the first robot";
}

TEST_F(ShopTest, ARobotNotOwnedShowsItsPriceBarsBuyButtonAndLock) {
    inapppurchase& s = open();
    allowAdverts();
    ASSERT_TRUE(h->tap(paths::InappScene::kNext));
    h->frames(1);
    EXPECT_EQ(h->text("/Canvas/Price/Label"), std::to_string(kThunder));
    EXPECT_TRUE(shown("/Canvas/Lock"));
    EXPECT_TRUE(shown(paths::InappScene::kBuy));
    EXPECT_FALSE(shown(paths::InappScene::kPlay));
    EXPECT_FLOAT_EQ(fill("Health"), s.P_Health[1]);
    EXPECT_FLOAT_EQ(fill("Damage"), s.P_Damage[1]);
    EXPECT_FLOAT_EQ(fill("Sprint"), s.P_Sprint[1]);
    // Guards the fill checks above: if both robots had the same sprint value, a bar never redrawn
    // after the step would still pass.
    EXPECT_NE(s.P_Sprint[1], s.P_Sprint[0]) << "the robots' bars differ";
    EXPECT_EQ(s.currentItem, 1);
}

TEST_F(ShopTest, ABalanceEqualToThePriceBuysAndOneCoinShortOpensThePanel) {
    struct Case {
        int balance;
        bool bought;
        int left;
    };
    // The two balances sit on either side of the comparison: 3000 buys and leaves 0, while 2999
    // opens the panel and stays 2999.
    for (const Case c : {Case{kTitan, true, 0}, Case{kTitan - 1, false, kTitan - 1}}) {
        fresh();
        prefs().setInt("Score", c.balance);
        inapppurchase& s = open();
        ASSERT_TRUE(h->tap(paths::InappScene::kNext));  // Titan
        h->frames(1);
        ASSERT_TRUE(h->tap(paths::InappScene::kBuy));
        h->frames(1);
        EXPECT_EQ(prefs().getInt("Score"), c.left) << c.balance;
        EXPECT_EQ(s.owned(2), c.bought) << c.balance;
        EXPECT_EQ(shown("/Canvas/BuyPanel"), !c.bought) << c.balance;
        EXPECT_EQ(shown(paths::InappScene::kPlay), c.bought) << c.balance;
        EXPECT_EQ(shown(paths::InappScene::kBuy), !c.bought) << c.balance;
        EXPECT_EQ(shown("/Canvas/Lock"), !c.bought) << c.balance;
        EXPECT_EQ(h->text("/Canvas/Price/Label"), c.bought ? std::string(kOwned) : std::to_string(kTitan)) << c.balance;
        EXPECT_EQ(h->text("/Canvas/Header/Coins/Amount"), std::to_string(c.left)) << c.balance;
        // BuyItem holds the index of the robot bought in this visit. Its value 0 also stands for
        // nothing bought, which works because robot 0 is owned from the start.
        EXPECT_EQ(s.BuyItem, c.bought ? 2 : 0) << c.balance;
        if (c.bought) {
            ASSERT_TRUE(h->tap(paths::InappScene::kPlay));
            h->frames(1);
            // The default of -1 tells a key that was never written from a stored robot 0.
            EXPECT_EQ(prefs().getInt("CurrentItemInPlay", -1), 2);
            EXPECT_EQ(h->engine().sceneName(), "LevelManager");
        }
    }
}

// A purchase is a moment: the chime, a burst over the stage and the new robot's
// victory pose, which end on their own (or at the next robot) and never come
// with a purchase that failed.
TEST_F(ShopTest, BuyingARobotCelebratesItAndTooFewCoinsDoNot) {
    // One coin short, 1499 against 1500, so the failed purchase comes first and any celebration
    // seen after it would be wrong.
    prefs().setInt("Score", kThunder - 1);
    inapppurchase& s = open();
    allowAdverts();
    ASSERT_TRUE(h->tap(paths::InappScene::kNext));  // Thunder
    Animator* thunder = s.items[1]->getInChildren<Animator>(true);
    ASSERT_NE(thunder, nullptr);
    ASSERT_TRUE(h->tap(paths::InappScene::kBuy));
    EXPECT_FALSE(shown(paths::InappScene::kCelebration)) << "one coin short";
    EXPECT_EQ(thunder->currentState(), "Idle");
    // The failed purchase opened the not-enough-coins panel, which is closed before the second
    // attempt.
    ASSERT_TRUE(h->tap(paths::InappScene::kClose));

    prefs().setInt("Score", kThunder);
    ASSERT_TRUE(h->tap(paths::InappScene::kBuy));
    EXPECT_TRUE(shown(paths::InappScene::kCelebration));
    EXPECT_EQ(thunder->currentState(), s.CelebrationPose);
    // An empty pose name could match an animator without a state, and the check above would then
    // prove nothing.
    EXPECT_FALSE(s.CelebrationPose.empty());
    // Exactly one voice: the purchase must sound, and must not start the chime twice.
    EXPECT_EQ(audio::Mixer::current().voicesOf(audio::findClip("purchase")), 1);
    h->seconds(1.0);
    EXPECT_TRUE(shown(paths::InappScene::kCelebration)) << "a moment, not a flicker";
    // One second has already passed, so this wait ends a full second after the celebration is due
    // to finish. The check before it also needs celebrateSeconds to be longer than one.
    h->seconds(s.celebrateSeconds);
    EXPECT_FALSE(shown(paths::InappScene::kCelebration));
    EXPECT_EQ(thunder->currentState(), "Idle");

    // Bought again (a fresh visit, Titan) and left at once for the next robot: the moment ends with it.
    prefs().setInt("Score", kTitan);
    ASSERT_TRUE(h->tap(paths::InappScene::kNext));  // Titan
    ASSERT_TRUE(h->tap(paths::InappScene::kBuy));
    EXPECT_TRUE(shown(paths::InappScene::kCelebration));
    ASSERT_TRUE(h->tap(paths::InappScene::kPrevious));
    // No time is given to run out here, so it must be the change of robot that ends the
    // celebration.
    EXPECT_FALSE(shown(paths::InappScene::kCelebration));
}

TEST_F(ShopTest, BuyDebitsTheKeyTheSceneNamesAndTheDisplayKeepsShowingScore) {
    inapppurchase& s = open();
    // Buy takes the coins from the key named here, while the header reads Score whatever this
    // says. One step reaches Titan, so Gems falls from 5000 to 2000 and the header stays at 40.
    s.PlayerPreference = "Gems";
    prefs().setInt("Gems", 5000);
    prefs().setInt("Score", 40);
    s.NextItem();
    s.Buy();
    h->frames(1);
    EXPECT_EQ(prefs().getInt("Gems"), 5000 - kTitan);
    EXPECT_EQ(prefs().getInt("Score"), 40);
    EXPECT_EQ(h->text("/Canvas/Header/Coins/Amount"), "40");
}

TEST_F(ShopTest, AddCoinsReadsAnAbsentScoreAsNoCoins) {
    struct Case {
        const char* name;
        bool stored;
        int before, amount, after;
    };
    // The last case passes the top of a 32-bit int: 2147483000 + 1000 would be 2147484000, so the
    // balance has to stop at 2147483647 and not wrap to a negative number.
    const Case cases[] = {{"absent, 500", false, 0, 500, 500}, {"200, 500", true, 200, 500, 700},
                          {"0 stored, 500", true, 0, 500, 500}, {"near the top", true, 2147483000, 1000, 2147483647}};
    for (const Case& c : cases) {
        fresh();
        if (c.stored) prefs().setInt("Score", c.before);
        inapppurchase& s = open();
        // Cleared after opening, so the balance line found below comes from AddCoins and not from
        // the start of the shop.
        logcapture::clear();
        s.AddCoins(c.amount);
        EXPECT_EQ(prefs().getInt("Score"), c.after) << c.name;
        EXPECT_EQ(h->text("/Canvas/Header/Coins/Amount"), std::to_string(c.after)) << c.name;
        EXPECT_TRUE(logcapture::contains("当前金币数量" + std::to_string(c.after))) << c.name;
    }
}

TEST_F(ShopTest, TheRKeyCreditsAThousandCoins) {
    open();
    pressKey(Key::R);
    EXPECT_EQ(prefs().getInt("Score"), 1000) << "an absent balance reads as no coins";
    pressKey(Key::R);
    EXPECT_EQ(prefs().getInt("Score"), 2000);
    // Three frames without new input: a credit given for a held key, or for an event not consumed,
    // would show here.
    h->frames(3);
    EXPECT_EQ(prefs().getInt("Score"), 2000) << "one press, one credit";
    pressKey(Key::T);
    EXPECT_EQ(prefs().getInt("Score"), 2000);
    EXPECT_EQ(h->text("/Canvas/Header/Coins/Amount"), "2000");
}

TEST_F(ShopTest, PlayStoresTheRobotOnDisplayOrTheOneBoughtLastInThisVisit) {
    struct Case {
        const char* name;
        int balance;
        bool buyFirst;  // buy robot 1 before moving on
        int expected;
    };
    // On a robot that is not owned Play falls back to BuyItem: 0 when nothing was bought, 1 after
    // Thunder. The 1500 coins are spent entirely on Thunder, so Titan stays locked in both cases.
    const Case cases[] = {{"robot 2 not owned, nothing bought", 0, false, 0},
                          {"robot 2 not owned, robot 1 bought", kThunder, true, 1}};
    for (const Case& c : cases) {
        fresh();
        prefs().setInt("Score", c.balance);
        inapppurchase& s = open();
        allowAdverts();
        s.NextItem();
        if (c.buyFirst) s.Buy();
        s.NextItem();
        ASSERT_EQ(s.currentItem, 2);
        ASSERT_FALSE(s.owned(2));
        EXPECT_FALSE(shown(paths::InappScene::kPlay)) << "the play button is hidden; a second binding still reaches Play";
        // Called directly because a hidden button takes no tap. The advert count below can be
        // exactly 1 because fresh() gave this case a new host record.
        s.Play();
        EXPECT_EQ(prefs().getInt("CurrentItemInPlay", -1), c.expected) << c.name;
        EXPECT_EQ(calls("ShowAD_YS"), 1) << c.name;
        h->frames(1);
        EXPECT_EQ(h->engine().sceneName(), "LevelManager") << c.name;
    }
}

TEST_F(ShopTest, ARobotBoughtInAnEarlierVisitShowsAsOwned) {
    prefs().setInt("itemTitan", 1);
    inapppurchase& s = open();
    EXPECT_EQ(s.BuyItem, 0) << "a visit starts with nothing bought";
    s.NextItem();
    h->frames(1);
    EXPECT_EQ(h->text("/Canvas/Price/Label"), kOwned);
    EXPECT_TRUE(shown(paths::InappScene::kPlay));
    EXPECT_FALSE(shown(paths::InappScene::kBuy));
    EXPECT_FALSE(shown("/Canvas/Lock"));
    EXPECT_FLOAT_EQ(fill("Damage"), s.P_Damage[2]) << "an owned robot shows its bars too";
    ASSERT_TRUE(h->tap(paths::InappScene::kPlay));
    // BuyItem is still 0 in this visit, so the 2 must come from the robot on display: owning it is
    // enough, whenever it was bought.
    EXPECT_EQ(prefs().getInt("CurrentItemInPlay", -1), 2);
}

TEST_F(ShopTest, ResetErasesTheWholeStore) {
    prefs().setInt("Score", 900);
    prefs().setInt("itemTitan", 1);
    prefs().setInt("Level3", 1);
    prefs().setInt("CurrentLevel", 4);
    prefs().setInt("CurrentItemInPlay", 2);
    prefs().setInt("Coin", 70);
    prefs().setString("beforeTime", "2026-12-24");
    // Opening comes after the keys are stored and adds itemBlaze to them, which is why the list
    // below contains a key this test never wrote.
    inapppurchase& s = open();
    s.Reset();
    for (const char* k : {"Score", "itemBlaze", "itemTitan", "Level3", "CurrentLevel", "CurrentItemInPlay", "Coin",
                          "beforeTime"})
        EXPECT_FALSE(prefs().hasKey(k)) << k;
    h->frames(1);
    EXPECT_EQ(h->text("/Canvas/Header/Coins/Amount"), "0");
}

TEST_F(ShopTest, BackAsksForAnAdvertAndReturnsToTheMenu) {
    open();
    ASSERT_TRUE(h->tap(paths::InappScene::kBack));
    EXPECT_EQ(calls("ShowAD_YS"), 1);
    h->frames(1);
    EXPECT_EQ(h->engine().sceneName(), "MainMenu");
}

// The coin video through a recording host: the host's reward report pays 500
// once per video and closes the panel; closing the panel asks for an advert.
TEST_F(ShopTest, TheCoinVideoPaysFiveHundredOncePerVideo) {
    prefs().setInt("Score", 100);
    inapppurchase& s = open();
    s.NextItem();  // Titan
    ASSERT_TRUE(h->tap(paths::InappScene::kBuy));
    ASSERT_TRUE(shown("/Canvas/BuyPanel"));
    ASSERT_TRUE(h->tap(paths::InappScene::kBuyPanelVideo));
    EXPECT_EQ(calls("ShowAD_JL"), 1);
    EXPECT_TRUE(shown("/Canvas/BuyPanel")) << "nothing changes until the video is earned";
    EXPECT_EQ(prefs().getInt("Score"), 100);

    // This message is the host's report that the video was watched to its end. The payment hangs
    // on it and not on the tap that asked for the video.
    h->native().post({"ADSS", "RVCallBack", ""});
    h->frames(1);
    EXPECT_EQ(prefs().getInt("Score"), 600);
    EXPECT_FALSE(shown("/Canvas/BuyPanel"));
    EXPECT_FALSE(s.owned(2)) << "the reward does not buy the robot";

    // The first report used up the pending reward, so this one finds nothing to pay and the
    // balance stays at 600.
    h->native().post({"ADSS", "RVCallBack", ""});  // the same video reported again
    h->frames(1);
    EXPECT_EQ(prefs().getInt("Score"), 600);

    ASSERT_TRUE(h->tap(paths::InappScene::kBuy));
    ASSERT_TRUE(h->tap(paths::InappScene::kBuyPanelVideo));  // a second video pays again
    h->native().post({"ADSS", "RVCallBack", ""});
    h->frames(1);
    EXPECT_EQ(prefs().getInt("Score"), 1100);

    // 1100 coins are still short of Titan's 3000, so buying opens the panel once more and gives
    // the close button something to close.
    ASSERT_TRUE(h->tap(paths::InappScene::kBuy));
    const int before = calls("ShowAD_YS");
    ASSERT_TRUE(h->tap(paths::InappScene::kClose));
    EXPECT_EQ(calls("ShowAD_YS"), before + 1);
    EXPECT_FALSE(shown("/Canvas/BuyPanel"));
}

TEST_F(ShopTest, AnotherRequesterAfterTheShopVideoTakesTheRewardOver) {
    prefs().setInt("Score", 100);
    inapppurchase& s = open();
    s.WatchVideo();
    // There is a single slot for the reward, and the latest request holds it. The shop's 500 coins
    // are lost to the empty callback, so the balance stays at 100.
    ADSS::Ins().rewardCallback = [] {};  // another screen's video, stored after the shop's
    h->native().post({"ADSS", "RVCallBack", ""});
    h->frames(1);
    EXPECT_EQ(prefs().getInt("Score"), 100);
}

TEST_F(ShopTest, AVideoEarnedAfterTheShopClosedStillPays) {
    prefs().setInt("Score", 100);
    inapppurchase& s = open();
    s.WatchVideo();
    // The shop's scene is left here, so s is not used again. The stored reward has to work without
    // the shop on screen and credit the saved balance: 100 + 500.
    s.back();
    h->frames(2);
    ASSERT_EQ(h->engine().sceneName(), "MainMenu");
    h->native().post({"ADSS", "RVCallBack", ""});
    h->frames(1);
    EXPECT_EQ(prefs().getInt("Score"), 600);
}

TEST_F(ShopTest, OnTheDesktopHostTheVideoDoesNothing) {
    // Installed before the shop opens, in place of the host the harness came with.
    setNativeHost(std::make_unique<DesktopHost>());
    inapppurchase& s = open();
    s.NextItem();
    s.Buy();
    s.WatchVideo();
    // Longer than the six real seconds in which the simulated publisher of the next test finishes
    // its video, so a late reward would have had time to arrive.
    h->realSeconds(8);
    EXPECT_FALSE(prefs().hasKey("Score"));
    EXPECT_TRUE(shown("/Canvas/BuyPanel"));
}

TEST_F(ShopTest, WithTheSimulatedPublisherAWatchedVideoPaysOnceAndAClosedOneNothing) {
    auto host = std::make_unique<SimulatedPublisher>();
    // Ownership moves to the global host slot on the next line. This plain pointer stays valid
    // while that host is installed, which here lasts until TearDown.
    SimulatedPublisher* sim = host.get();
    setNativeHost(std::move(host));
    prefs().setInt("Score", 0);
    inapppurchase& s = open();
    s.NextItem();
    ASSERT_TRUE(h->tap(paths::InappScene::kBuy));
    ASSERT_TRUE(h->tap(paths::InappScene::kBuyPanelVideo));
    EXPECT_TRUE(sim->videoPlaying());
    EXPECT_FALSE(h->tap(paths::InappScene::kClose)) << "the video covers the shop";
    // Videos run on real time and not on game time, so the game clock of seconds() is not used for
    // the wait.
    h->realSeconds(6);
    EXPECT_FALSE(sim->videoPlaying());
    EXPECT_EQ(prefs().getInt("Score"), 500);
    EXPECT_FALSE(shown("/Canvas/BuyPanel"));
    h->realSeconds(6);
    EXPECT_EQ(prefs().getInt("Score"), 500) << "one video, one reward";

    ASSERT_TRUE(h->tap(paths::InappScene::kBuy));
    ASSERT_TRUE(h->tap(paths::InappScene::kBuyPanelVideo));
    h->realSeconds(1);
    ASSERT_TRUE(h->tap("/PublisherSim/RewardedVideo/Close"));
    // Waits past the point where the video would have ended by itself, so a reward still pending
    // after the early close would show up in the balance.
    h->realSeconds(6);
    EXPECT_EQ(prefs().getInt("Score"), 500);
    EXPECT_TRUE(shown("/Canvas/BuyPanel"));
}

TEST_F(ShopTest, TheStageTurnsTheRobotOnDisplay) {
    inapppurchase& s = open();
    SceneObject* robot = s.items[0].get();
    const Vec3 before = robot->forward();
    h->seconds(1);
    const Vec3 after = robot->forward();
    // The angle comes from the dot product of the two headings on the ground plane. The clamp
    // matters because rounding can push the product just past 1, where acos gives NaN. One second
    // of turning makes the angle equal the speed, as long as that is below 180 degrees, and the
    // direction of the turn is not checked.
    const float degrees = std::acos(std::clamp(before.x * after.x + before.z * after.z, -1.0f, 1.0f)) * 180 / 3.14159265f;
    EXPECT_NEAR(degrees, h->find("/Stage/Turntable")->get<Turntable>()->degreesPerSecond, 1.0f);
}

// The bars promise what the level gives: each bar is the robot's own stat
// (carried by its template, which the level places too) over the bar's full mark.
TEST_F(ShopTest, TheStatBarsShowTheStatsTheHeroPlaysWith) {
    inapppurchase& s = open();
    // The values at which a bar is full: 75 health, for example, would have to fill half of its
    // bar. The level test below uses the same 150 and 12, so a new scale has to be changed in
    // both.
    const float fullHealth = 150, fullDamage = 50, fullSprint = 12;
    ASSERT_EQ(s.items.size(), 3u);
    for (size_t i = 0; i < s.items.size(); ++i) {
        auto* stats = s.items[i]->get<RobotStats>();
        ASSERT_TRUE(stats) << i;
        EXPECT_NEAR(s.P_Health[i], stats->health / fullHealth, 0.001) << s.items[i]->name();
        EXPECT_NEAR(s.P_Damage[i], stats->damage / fullDamage, 0.001) << s.items[i]->name();
        EXPECT_NEAR(s.P_Sprint[i], stats->sprint / fullSprint, 0.001) << s.items[i]->name();
    }
}

// The road from the shop into the level: the robot played there is the one
// chosen here, with its own body, its car form and the stats its bars showed.
TEST_F(ShopTest, TheRobotChosenHereIsTheHeroOfTheLevel) {
    for (int robot = 0; robot < 3; ++robot) {
        fresh();
        // 4500 coins cover both purchases. The loop below buys what it passes: for Titan it pays
        // 1500 for Thunder, then 3000, and ends at 0, while Blaze costs nothing.
        prefs().setInt("Score", kThunder + kTitan);
        inapppurchase& s = open();
        allowAdverts();
        for (int i = 0; i < robot; ++i) {
            ASSERT_TRUE(h->tap(paths::InappScene::kNext));
            if (!s.owned(s.currentItem)) {
                ASSERT_TRUE(h->tap(paths::InappScene::kBuy));
            }
        }
        const std::string name = s.items[size_t(robot)]->name();
        const RobotStats& shopStats = *s.items[size_t(robot)]->get<RobotStats>();
        // Copied by value because the shop's objects belong to a scene that the play button
        // leaves. A reference into them could not be compared with the hero later.
        const struct { float health, damage, sprint; } stats{shopStats.health, shopStats.damage, shopStats.sprint};
        const float shownHealth = s.P_Health[size_t(robot)], shownSprint = s.P_Sprint[size_t(robot)];
        ASSERT_TRUE(h->tap(paths::InappScene::kPlay));
        h->frames(2);
        ASSERT_EQ(h->engine().sceneName(), "LevelManager");
        ASSERT_TRUE(h->tap("/Canvas/Levels/Level1"));
        // 0.8 s and the three seconds of the loading screen make 3.8, which leaves 0.7 s for the
        // level to start.
        h->seconds(4.5);  // 0.8 s, then the loading screen
        ASSERT_EQ(h->engine().sceneName(), "MainScene") << name;

        SceneObject* hero = h->engine().findWithTag("Player");
        ASSERT_TRUE(hero) << name;
        EXPECT_EQ(hero->name(), name);
        EXPECT_EQ(h->engine().findAllWithTag("Player").size(), 1u) << "only the chosen robot plays";
        auto* body = hero->get<HeroController>();
        ASSERT_TRUE(body) << name;
        EXPECT_FLOAT_EQ(body->maxHealth, stats.health) << name;
        EXPECT_FLOAT_EQ(body->attackDamage, stats.damage) << name;
        EXPECT_FLOAT_EQ(body->sprintSpeed, stats.sprint) << name;
        EXPECT_NEAR(shownHealth, body->maxHealth / 150, 0.001) << name << ": the bar promised this much health";
        EXPECT_NEAR(shownSprint, body->sprintSpeed / 12, 0.001) << name;
        auto* tc = h->find("/Canvas")->get<transform_control>();
        ASSERT_TRUE(tc) << name;
        ASSERT_TRUE(tc->car.get()) << name;
        // The car form is matched by name, BlazeCar for Blaze, so a robot paired with another
        // one's car fails here even when its stats are right.
        EXPECT_EQ(tc->car->name(), name + "Car");
        EXPECT_EQ(tc->hero.get(), hero);
    }
}

TEST_F(ShopTest, ListsShorterThanTheRobotsAreAnErrorAndTheArrowsStay) {
    inapppurchase& s = open();
    // One price for three robots: a step to robot 2 would read past the end of the list, so
    // NextItem has to refuse before it changes anything on display.
    s.Prices.resize(1);
    // The error is expected, so it is kept out of the test output. The echo comes back on before
    // the checks, so that later messages are printed again.
    logcapture::setEcho(false);
    logcapture::clear();
    s.NextItem();
    logcapture::setEcho(true);
    EXPECT_EQ(s.currentItem, 0);
    EXPECT_TRUE(robotShown(0));
    EXPECT_TRUE(logcapture::contains("missing from its robot lists"));
}

}  // namespace
