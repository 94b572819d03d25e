// The sign-in panel (AdMore) on the real "Home" scene, with a fixed wall clock:
// the seven-day cycle across days and restarts, the lucky wheel, stamina.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>

#include "app/Harness.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Layout.h"
#include "platform/clock/WallClock.h"
#include "publisher/AdMore.h"
#include "scenes/ScenePaths.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

// Sets both the zone and the instant from one text. The text must carry an offset, because
// zoneOffset is dereferenced. A failed ASSERT leaves just this helper, not the test that called
// it.
void setClock(const char* when) {
    std::string why;
    auto t = wallclock::parseTime(when, why);
    ASSERT_TRUE(t) << why;
    wallclock::setZone(*t->zoneOffset);
    wallclock::set(t->unixMs);
}

// A path that finds nothing is reported as a failure as well as answered with false, so a misspelt
// path cannot pass as a hidden object.
bool active(Harness& h, const std::string& path) {
    SceneObject* o = h.find(path);
    EXPECT_TRUE(o) << path;
    return o && o->activeInHierarchy();
}

// A prefix: the day number, counted from 1, and the name of a part in the cell are appended to it.
const std::string kGrid = "/AdMore/签到/主签到/Day";

// One launch of the game on a given day, with the store kept in a file between launches.
struct Launch {
    std::unique_ptr<Harness> h;
    AdMore* panel = nullptr;
    // The order matters. The store is opened first and the harness is told to keep it, the clock
    // is set before the load so that the panel sees the given date, and the log is emptied so that
    // later checks see this launch alone.
    Launch(const std::string& store, const char* when) {
        setPrefs(Prefs::open(store));
        h = std::make_unique<Harness>(defaultAssetDir(), /*keepPrefs=*/true);
        setClock(when);
        logcapture::clear();
        EXPECT_TRUE(h->load("Home"));
        h->frames(1);
        // The panel belongs to the scene's object, so this pointer is good only while that object
        // lives.
        panel = h->find("/AdMore")->get<AdMore>();
    }
    // Plays on for `s` real seconds as a player would: past the eye-protection
    // reminder (every 90 s), which covers the panel.
    void play(double s) {
        // Advances in half-second steps so the reminder is dismissed soon after it appears. The
        // 1e-9 absorbs rounding in the sum, and the last step is cut to what remains: 2.2 s is
        // four steps of 0.5 and one of 0.2.
        for (double done = 0; done < s - 1e-9; done += 0.5) {
            h->realSeconds(std::min(0.5, s - done));
            if (active(*h, paths::Home::kReminder)) {
                EXPECT_TRUE(h->tap(paths::Home::kReminderOK));
            }
        }
    }
    void claim(bool isDouble) {
        // WEEK is the number of claims already made in this cycle. It serves as the zero-based
        // index of the next prize and, plus one, as the cell's number: 0 means cell Day1 and prize
        // 0.
        const int w = prefs().getInt("WEEK", 0);
        EXPECT_TRUE(h->tap(kGrid + std::to_string(w + 1) + "/guang"));
        EXPECT_TRUE(active(*h, "/AdMore/签到/领取"));
        // The dialog names what this claim pays.
        EXPECT_EQ(h->text("/AdMore/签到/领取/Box/Text金币"), std::to_string(panel->签到金币[size_t(w)]) + "福利币");
        EXPECT_TRUE(h->tap(isDouble ? "/AdMore/签到/领取/双倍领取" : "/AdMore/签到/领取/单倍领取"));
    }
};

struct SignInTest : ::testing::Test {
    // Each test gets its own fixture and so its own store. Launches within one test share the
    // file.
    test::TempAssets dir;  // a folder for the store file
    std::string store;
    void SetUp() override { store = dir.dir() + "/prefs.sqlite"; }
};

TEST_F(SignInTest, FirstRunOpensTheGridWithDayOneGlowing) {
    Launch run(store, "2024-10-01T09:30:00+08:00");
    // The default of -1 differs from the expected value, so a key that was never written cannot
    // pass.
    EXPECT_EQ(prefs().getInt("TiLi", -1), 10);
    EXPECT_EQ(prefs().getInt("Coin", 0), 0);
    // Opening the panel does not record the day. The key appears with the first claim, as the next
    // test shows.
    EXPECT_FALSE(prefs().hasKey("DAY"));
    EXPECT_TRUE(active(*run.h, "/AdMore/签到"));
    EXPECT_TRUE(active(*run.h, kGrid + "1/guang"));
    EXPECT_FALSE(active(*run.h, kGrid + "2/guang"));
    EXPECT_EQ(run.h->text("/AdMore/主页/体力/Value"), "10");
    EXPECT_EQ(run.h->text("/AdMore/主页/金币/Value"), "0");
}

TEST_F(SignInTest, ADoubleClaimOnDayOnePaysTenAndMarksTheCell) {
    Launch run(store, "2024-10-01T09:30:00+08:00");
    run.claim(/*isDouble=*/true);
    // The first cell pays 5, doubled to 10. WEEK then counts one claim and DAY holds the day of
    // the month, not a running day number.
    EXPECT_EQ(prefs().getInt("Coin", 0), 10);
    EXPECT_EQ(prefs().getInt("WEEK", 0), 1);
    EXPECT_EQ(prefs().getInt("DAY", 0), 1);
    EXPECT_TRUE(active(*run.h, kGrid + "1/ylq"));
    EXPECT_FALSE(active(*run.h, kGrid + "1/guang"));
    EXPECT_FALSE(active(*run.h, "/AdMore/签到/领取"));
    EXPECT_TRUE(active(*run.h, "/AdMore/签到/签到成功"));
    EXPECT_EQ(run.h->text("/AdMore/主页/金币/Value"), "10");
    EXPECT_TRUE(logcapture::contains("签到成功，奖励处理"));
}

TEST_F(SignInTest, TheCycleRunsSevenClaimsAcrossRestartsAndStartsAgain) {
    // Days need not follow each other: only the day of the month has to change.
    const char* days[] = {"2024-10-01T09:00:00+08:00", "2024-10-02T23:59:00+08:00", "2024-10-05T00:00:00+08:00",
                          "2024-10-06T12:00:00+08:00", "2024-10-07T12:00:00+08:00", "2024-10-09T12:00:00+08:00",
                          "2024-10-10T12:00:00+08:00"};
    int expectedCoins = 0;
    for (int i = 0; i < 7; ++i) {
        // Destroyed at the end of each turn, so the next launch can know of earlier claims only
        // through the store.
        Launch run(store, days[i]);
        EXPECT_TRUE(active(*run.h, "/AdMore/签到")) << "each launch opens the panel by itself";
        // On launch i the first i cells must already carry their mark, before this launch claims
        // anything.
        for (int c = 0; c < i; ++c) EXPECT_TRUE(active(*run.h, kGrid + std::to_string(c + 1) + "/ylq")) << i;
        run.claim(/*isDouble=*/false);
        // Cell i pays 5 times its number, so the running total goes 5, 15, 30, 50, 75, 105, 140.
        expectedCoins += 5 * (i + 1);
        EXPECT_EQ(prefs().getInt("Coin", 0), expectedCoins);
    }
    // The count stays at 7 after the last claim. It goes back to 0 when a launch on a new day
    // finds the cycle complete, not at the claim itself.
    EXPECT_EQ(prefs().getInt("WEEK", 0), 7);
    {
        Launch again(store, "2024-10-10T20:00:00+08:00");  // the same day: nothing to claim
        EXPECT_TRUE(logcapture::contains("oldDay"));
        EXPECT_FALSE(active(*again.h, kGrid + "7/guang"));
    }
    Launch next(store, "2024-10-11T08:00:00+08:00");
    EXPECT_EQ(prefs().getInt("WEEK", -1), 0);
    EXPECT_TRUE(active(*next.h, kGrid + "1/guang"));
}

TEST_F(SignInTest, TheSameDayOfTheNextMonthIsNotANewDay) {
    { Launch run(store, "2024-10-01T09:30:00+08:00"); run.claim(false); }
    // The store holds DAY 1 and November 1 is day 1 too, so the two compare equal although a month
    // has passed.
    Launch month(store, "2024-11-01T09:30:00+08:00");
    EXPECT_TRUE(logcapture::contains("oldDay"));
    EXPECT_FALSE(logcapture::contains("isNewDay"));
    EXPECT_FALSE(active(*month.h, kGrid + "2/guang"));
}

TEST_F(SignInTest, TheDayIsTheDevicesOwnDate) {
    // 23:30 in UTC+0 is already the next day in UTC+8.
    { Launch run(store, "2024-10-01T23:30:00+00:00"); run.claim(false); }
    EXPECT_EQ(prefs().getInt("DAY", 0), 1);
    // 07:30 at +08:00 is 23:30 UTC on October 1, so the local date moves from 1 to 2 through the
    // zone alone.
    Launch later(store, "2024-10-02T07:30:00+08:00");  // the same instant plus 1 h, seen in UTC+8
    EXPECT_TRUE(logcapture::contains("isNewDay"));
}

TEST(SignInWheel, SectorsFollowTheDrawAndItsChances) {
    // The draws sit at the edges of the bands, such as 96 and 95, or 4 and 3, where an off-by-one
    // in a comparison would change the sector.
    struct Case { int n, sector; } cases[] = {{100, 1}, {96, 1}, {95, 0}, {86, 0}, {85, 6}, {76, 6}, {66, 5},
                                               {56, 2}, {55, 7}, {11, 7}, {10, 4}, {4, 4}, {3, 3}, {0, 3}};
    for (const Case& c : cases) EXPECT_EQ(AdMore::sectorOf(c.n), c.sector) << c.n;
    int chances[8] = {};
    // Both ends are included, so there are 101 draws and the eight counts add up to 101. Sector 7
    // takes 45 of them, from 11 to 55.
    for (int n = 0; n <= 100; ++n) ++chances[AdMore::sectorOf(n)];
    EXPECT_EQ(std::vector<int>(chances, chances + 8), (std::vector<int>{10, 5, 10, 4, 7, 10, 10, 45}));
}

TEST_F(SignInTest, TheWheelSpinsOnItsCurveAndStopsOnThePaidSector) {
    Launch run(store, "2024-10-01T09:30:00+08:00");
    Harness& h = *run.h;
    run.play(3.5);
    ASSERT_TRUE(h.tap("/AdMore/签到/Box/Close"));
    ASSERT_TRUE(h.tap("/Canvas/Welfare/Wheel"));
    // These draws give sectors 1, 0 and 3, hence target angles of 45, 0 and 135 degrees.
    for (int n : {96, 95, 3}) {
        // Passing the draw in takes chance out of the test. The target and the text of the claim
        // dialog are fixed here, before the wheel has turned.
        run.panel->spin(n);
        const int sector = AdMore::sectorOf(n);
        EXPECT_EQ(run.panel->targetR, 45 * sector);
        EXPECT_EQ(h.text("/AdMore/抽奖/领取/Box/Text金币"), std::to_string(run.panel->抽奖金币[sector]) + "福利币");
        auto* wheel = h.find("/AdMore/抽奖/主抽奖/wheelVideo")->get<ui::RectTransform>();
        float before = wheel->rotation;
        run.play(1);
        EXPECT_NE(wheel->rotation, before) << "turning";
        ASSERT_TRUE(h.tap("/AdMore/抽奖/主抽奖/领取"));
        // One second has been played. A second spin would have set the time back towards zero, so
        // a value above 0.9 shows that the tap was ignored.
        EXPECT_GT(run.panel->curTime, 0.9f) << "no second spin while the wheel moves";
        // Brings the total to 7.5 s, just short of the eight-second minimum.
        run.play(6.5);
        EXPECT_TRUE(run.panel->isMoving) << "it turns for eight seconds at least";
        run.play(10);
        ASSERT_FALSE(run.panel->isMoving) << n;
        // The double fmod brings any angle into 0..360, negative ones too: -90 becomes 270, and
        // 725 becomes 5.
        float angle = std::fmod(std::fmod(wheel->rotation, 360.0f) + 360.0f, 360.0f);
        // Half of a 45-degree sector, the most the wheel may be off and still rest within the paid
        // one.
        EXPECT_LE(std::fabs(angle - float(45 * sector)), 22.5f) << n;
        EXPECT_TRUE(active(h, "/AdMore/抽奖/领取"));
        // Read just before the claim, so the check measures this payment alone and not those of
        // earlier turns.
        const int coins = prefs().getInt("Coin", 0);
        ASSERT_TRUE(h.tap("/AdMore/抽奖/领取/双倍领取"));
        EXPECT_EQ(prefs().getInt("Coin", 0), coins + 2 * run.panel->抽奖金币[sector]);
        EXPECT_TRUE(active(h, "/AdMore/抽奖/领取成功"));
        ASSERT_TRUE(h.tap("/AdMore/抽奖/领取成功/Box/OK"));
    }
}

// The sector whose prize label stands nearest the pointer, as the player sees the wheel.
int sectorUnderPointer(Harness& h) {
    ui::ElementRect pointer;
    EXPECT_TRUE(ui::computeRect(*h.find("/AdMore/抽奖/主抽奖/Pointer"), pointer));
    int best = -1;
    float bestDistance = 1e9f;
    for (int i = 0; i < 8; ++i) {
        ui::ElementRect prize;
        EXPECT_TRUE(ui::computeRect(*h.find("/AdMore/抽奖/主抽奖/wheelVideo/Sector" + std::to_string(i) + "/Mid/Prize"),
                                    prize));
        const Vec2 d = prize.screenCenter() - pointer.screenCenter();
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        // Strictly less, so on a tie the lower sector number is kept.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

TEST_F(SignInTest, ThePrizeThePointerShowsIsThePrizePaid) {
    Launch run(store, "2024-10-01T09:30:00+08:00");
    Harness& h = *run.h;
    ASSERT_TRUE(h.tap("/AdMore/签到/Box/Close"));
    ASSERT_TRUE(h.tap("/Canvas/Welfare/Wheel"));
    // Before any spin: sector 0 under the pointer, its label mid-sector.
    EXPECT_EQ(sectorUnderPointer(h), 0);
    // One draw for each of the eight sectors, in the order 1, 0, 2, 7, 4, 3, 5, 6.
    for (int n : {96, 95, 60, 30, 5, 0, 70, 80}) {
        run.panel->spin(n);
        const int sector = AdMore::sectorOf(n);
        run.play(14);  // stopped, settled, claim dialog up
        ASSERT_FALSE(run.panel->isMoving) << n;
        ASSERT_TRUE(active(h, "/AdMore/抽奖/领取"));
        const int shown = sectorUnderPointer(h);
        EXPECT_EQ(shown, sector) << n;
        const std::string label = h.text("/AdMore/抽奖/主抽奖/wheelVideo/Sector" + std::to_string(shown) + "/Mid/Prize");
        const int coins = prefs().getInt("Coin", 0);
        ASSERT_TRUE(h.tap("/AdMore/抽奖/领取/单倍领取"));
        // The label is a bare number, so it can be compared directly with the coins gained by a
        // single claim.
        EXPECT_EQ(std::to_string(prefs().getInt("Coin", 0) - coins), label) << n;
        // The wheel rests on the middle of the sector, not on a spoke.
        const float angle = h.find("/AdMore/抽奖/主抽奖/wheelVideo")->get<ui::RectTransform>()->rotation;
        // Far tighter than the half sector allowed in the spin test: by now the wheel has settled
        // onto the centre. Adding 360 first keeps a slightly turned-back wheel from giving a
        // negative remainder.
        EXPECT_NEAR(std::fmod(angle + 360.0f, 360.0f), float(45 * sector), 0.01f) << n;
        ASSERT_TRUE(h.tap("/AdMore/抽奖/领取成功/Box/OK"));
    }
}

// Kept alive into another scene, the panel closes its balances and panels so
// the scene's own screen (the consent screen, a level) stays clear; its
// counts are stored, and its own scene brings it back.
TEST_F(SignInTest, OnAnotherSceneThePanelCoversNothing) {
    Launch run(store, "2024-10-01T09:30:00+08:00");
    Harness& h = *run.h;
    ASSERT_TRUE(active(h, "/AdMore/签到"));
    ASSERT_TRUE(active(h, "/AdMore/主页"));
    for (const char* scene : {"Policy", "LevelManager"}) {
        SCOPED_TRACE(scene);
        // Each turn starts from the panel's own scene and opens the wheel again, so every scene in
        // the list is entered with a panel open.
        ASSERT_TRUE(h.load("Home"));
        h.frames(1);
        ASSERT_TRUE(h.tap("/Canvas/Welfare/Wheel"));
        ASSERT_TRUE(active(h, "/AdMore/抽奖"));
        ASSERT_TRUE(h.load(scene));
        h.frames(1);
        for (const char* part : {"主页", "签到", "抽奖", "体力", "金币不足"}) {
            SceneObject* o = h.find(std::string("/AdMore/") + part);
            ASSERT_TRUE(o) << part;
            EXPECT_FALSE(o->activeInHierarchy()) << part;
        }
    }
    // The consent screen's own buttons take the taps.
    ASSERT_TRUE(h.load("Policy"));
    h.frames(1);
    EXPECT_TRUE(h.tap(paths::Policy::kAgree));
    ASSERT_TRUE(h.load("Home"));
    h.frames(2);
    EXPECT_TRUE(active(h, "/AdMore/主页")) << "back on its own scene";
}

// The pointer ratchets once per spoke, so the clicks thin out as the wheel
// slows; the fanfare greets the prize once, as its dialog opens.
TEST_F(SignInTest, TheWheelClicksAsItTurnsAndRingsOnceForThePrize) {
    Launch run(store, "2024-10-01T09:30:00+08:00");
    Harness& h = *run.h;
    ASSERT_TRUE(h.tap("/AdMore/签到/Box/Close"));
    ASSERT_TRUE(h.tap("/Canvas/Welfare/Wheel"));
    AudioSource* tick = run.panel->tickSound.get();
    AudioSource* prize = run.panel->prizeSound.get();
    ASSERT_TRUE(tick && prize);
    run.panel->spin(30);
    std::vector<uint32_t> perSecond;  // clicks in each second of the spin
    // The count before each second is taken again after the body has run, so the differences
    // neither overlap nor leave gaps. The limit of 20 makes a wheel that never stops fail the
    // check below instead of hanging the test.
    for (uint32_t before = tick->playCount(); run.panel->isMoving && perSecond.size() < 20; before = tick->playCount()) {
        h.realSeconds(1);
        perSecond.push_back(tick->playCount() - before);
        EXPECT_EQ(prize->playCount(), 0u) << "no fanfare while the wheel turns";
    }
    ASSERT_FALSE(run.panel->isMoving);
    ASSERT_GE(perSecond.size(), 8u) << "it turns for eight seconds at least";
    // 5 19 26 26 17 12 9 5 a second: up to speed, then slowing to the stop.
    const auto half = perSecond.begin() + std::ptrdiff_t(perSecond.size() / 2);
    const uint32_t fastest = *std::max_element(perSecond.begin(), perSecond.end());
    EXPECT_GE(fastest, 15u) << "a spoke every few frames at full speed";
    // With the counts above, the first half has 5 + 19 + 26 + 26 = 76 clicks and the second 17 +
    // 12 + 9 + 5 = 43.
    EXPECT_GT(std::accumulate(perSecond.begin(), half, 0u), std::accumulate(half, perSecond.end(), 0u));
    // The last second must have less than a third of the peak: 5 * 3 = 15 is below 26.
    EXPECT_LT(perSecond.back() * 3, fastest) << "the clicks slow with the wheel";
    // The claim dialog opens a moment after the wheel stops, once it has settled, and the fanfare
    // comes with it.
    h.realSeconds(2.2);
    ASSERT_TRUE(active(h, "/AdMore/抽奖/领取"));
    EXPECT_EQ(prize->playCount(), 1u);
    EXPECT_TRUE(prize->isPlaying());
    h.realSeconds(1.5);
    EXPECT_EQ(prize->playCount(), 1u);
    // The counter started at zero, so the clicks recorded per second must account for all of it. A
    // click during the settling would leave a remainder.
    EXPECT_EQ(tick->playCount() - std::accumulate(perSecond.begin(), perSecond.end(), 0u), 0u)
        << "the settling wheel does not click";
}

TEST_F(SignInTest, AClaimBeforeAnySpinPaysNothing) {
    Launch run(store, "2024-10-01T09:30:00+08:00");
    // -1 stands for no draw yet. Both kinds of claim must check for it before using it to look up
    // a prize.
    ASSERT_EQ(run.panel->r, -1);
    run.panel->claimPrize(true);
    run.panel->claimPrize(false);
    EXPECT_EQ(prefs().getInt("Coin", 0), 0);
    EXPECT_TRUE(logcapture::contains("没有可领取的奖励"));
}

TEST_F(SignInTest, StaminaIsBoughtWithTenCoinsOrShowsTheLowCoinsPanel) {
    Launch run(store, "2024-10-01T09:30:00+08:00");
    Harness& h = *run.h;
    run.play(3.5);
    ASSERT_TRUE(h.tap("/AdMore/签到/Box/Close"));
    ASSERT_TRUE(h.tap("/Canvas/Welfare/Stamina"));
    // One coin short of the price. Writing the store directly is enough, because the panel reads
    // the balance when the button is tapped.
    prefs().setInt("Coin", 9);
    ASSERT_TRUE(h.tap("/AdMore/体力/Box/金币体力"));
    EXPECT_TRUE(active(h, "/AdMore/金币不足"));
    EXPECT_EQ(prefs().getInt("Coin", 0), 9);
    EXPECT_EQ(prefs().getInt("TiLi", 0), 10);
    ASSERT_TRUE(h.tap("/AdMore/金币不足/金币激励"));  // pays 10 at once
    EXPECT_EQ(prefs().getInt("Coin", 0), 19);
    // Exactly the price: the purchase must go through and leave 0, which the default of -1 tells
    // apart from a missing key.
    prefs().setInt("Coin", 10);
    ASSERT_TRUE(h.tap("/AdMore/体力/Box/金币体力"));
    EXPECT_EQ(prefs().getInt("Coin", -1), 0);
    // Stamina goes from 10 to 11, so the limit of ten holds for the timed refill but not for
    // bought points.
    EXPECT_EQ(prefs().getInt("TiLi", 0), 11);
    EXPECT_EQ(h.text("/AdMore/主页/体力/Value"), "11");
    EXPECT_TRUE(active(h, "/AdMore/体力/获得体力"));
    ASSERT_TRUE(h.tap("/AdMore/体力/获得体力/Box/OK"));
    ASSERT_TRUE(h.tap("/AdMore/体力/Box/视频体力"));
    // The video button adds five: 11 becomes 16 here, and the button on the main bar later takes
    // it to 21.
    EXPECT_EQ(prefs().getInt("TiLi", 0), 16);
    ASSERT_TRUE(h.tap("/AdMore/体力/Box/Close"));
    ASSERT_TRUE(h.tap("/AdMore/主页/体力/体力激励"));
    EXPECT_EQ(prefs().getInt("TiLi", 0), 21);
}

TEST_F(SignInTest, StaminaComesBackOnePointPerTwoMinutesUpToTen) {
    Launch run(store, "2024-10-01T09:30:00+08:00");
    EXPECT_EQ(prefs().getString("beforeTime", "0"), "0") << "at ten the stamp stays";
    // At ten for an hour, then three spends: the next check refills to ten.
    setClock("2024-10-01T10:30:00+08:00");
    // Each successful call spends a point as well as answering, so three calls take 10 down to 7.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(run.panel->judgeHaveTiLi());
    EXPECT_EQ(prefs().getInt("TiLi", 0), 7);
    EXPECT_TRUE(logcapture::contains("当前体力7"));
    // The schedule counts game time, which stands still while the reminder is up.
    run.play(AdMore::kRegenPeriod + 2);
    // One period alone is worth one point. All three come back because the time is counted from a
    // stamp older than the spends, and the result stops at ten.
    EXPECT_EQ(prefs().getInt("TiLi", 0), 10);
    // The stamp is stored as decimal text in Unix milliseconds.
    const int64_t stamp = std::stoll(prefs().getString("beforeTime", "0"));
    // The refill falls somewhat before the end of the play above, so the stamp may lag the clock
    // by up to three seconds.
    EXPECT_NEAR(double(stamp), double(wallclock::nowUnixMs()), 3000.0) << "the stamp of that refill";
    // Now counted from that refill: one point per two minutes.
    for (int i = 0; i < 4; ++i) run.panel->judgeHaveTiLi();
    // Four spends from ten leave 6. The two periods that follow must add one point each, which
    // shows that the stamp moved forward at the refill.
    EXPECT_EQ(prefs().getInt("TiLi", 0), 6);
    run.play(AdMore::kRegenPeriod);
    EXPECT_EQ(prefs().getInt("TiLi", 0), 7);
    run.play(AdMore::kRegenPeriod);
    EXPECT_EQ(prefs().getInt("TiLi", 0), 8);
}

TEST_F(SignInTest, NoStaminaOpensTheStaminaPanel) {
    Launch run(store, "2024-10-01T09:30:00+08:00");
    prefs().setInt("TiLi", 0);
    EXPECT_FALSE(run.panel->judgeHaveTiLi());
    EXPECT_TRUE(active(*run.h, "/AdMore/体力"));
    // A refusal must leave the count at 0 and not take it below.
    EXPECT_EQ(prefs().getInt("TiLi", -1), 0);
    ASSERT_TRUE(run.h->tap(paths::Home::kHomeBtn));
    run.h->frames(1);
    // The tap was accepted, yet with no stamina left the game stays on this scene.
    EXPECT_EQ(run.h->engine().sceneName(), "Home");
}

TEST_F(SignInTest, ABrokenStampCountsAsZero) {
    // The store is filled before the launch because the panel reads the stamp while starting up.
    setPrefs(Prefs::open(store));
    prefs().setInt("TiLiFirst", 1);
    prefs().setInt("TiLi", 3);
    prefs().setString("beforeTime", "soon");
    Launch run(store, "2024-10-01T09:30:00+08:00");
    // Counted from zero, the elapsed time covers far more than the seven missing points, so 3 goes
    // to the limit of ten.
    EXPECT_EQ(prefs().getInt("TiLi", 0), 10);
    EXPECT_TRUE(logcapture::contains("beforeTime \"soon\" is not a number"));
}

TEST_F(SignInTest, ASecondPanelFromALaterVisitReplacesTheFirst) {
    Launch run(store, "2024-10-01T09:30:00+08:00");
    AdMore* first = run.panel;
    ASSERT_TRUE(run.h->load("LevelManager"));
    run.h->frames(1);
    // The same pointer, so it is the first panel itself that survived and not a new one under the
    // same name.
    EXPECT_EQ(run.h->find("/AdMore")->get<AdMore>(), first) << "kept across scene loads";
    ASSERT_TRUE(run.h->load("Home"));
    run.h->frames(2);
    int panels = 0;
    // A replaced object may still be listed while it is being destroyed, so those are left out.
    // Each match adds 1 to the sum.
    for (auto* o : run.h->engine().liveObjects()) panels += o->get<AdMore>() != nullptr && !o->destroying();
    EXPECT_EQ(panels, 1);
    EXPECT_FALSE(active(*run.h, "/AdMore/签到")) << "opens by itself once per process";
}

}  // namespace
