// The unlock pass on the real level-select screen: locks, the newest level, the ticks of won levels.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/Harness.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/anim/Animator.h"
#include "platform/native/NativeHost.h"
#include "platform/prefs/Prefs.h"
#include "screens/LevelManager.h"
#include "scenes/ScenePaths.h"

using namespace mecha;

namespace {

struct UnlockCase {
    const char* name;
    std::vector<int> completed;
    std::vector<int> open;
    int animated;  // 0: none
};

TEST(LevelSelect, UnlockPassOpensCompletedLevelsAndTheOneAfterTheHighest) {
    std::vector<int> every;
    for (int k = 1; k <= levels::kLevelCount; ++k) every.push_back(k);
    const UnlockCase cases[] = {
        {"empty store", {}, {1}, 1},
        {"levels 1 and 2", {1, 2}, {1, 2, 3}, 3},
        {"only level 4", {4}, {4, 5}, 5},
        {"every level", every, every, 0},
    };
    for (const auto& c : cases) {
        Harness h;
        for (int k : c.completed) prefs().setInt("Level" + std::to_string(k), 1);
        ASSERT_TRUE(h.load("LevelManager"));
        h.frames(1);
        auto* lm = h.find("/Canvas")->get<LevelManager>();
        EXPECT_EQ(lm->TotalNumberOfLevels, levels::kLevelCount) << c.name;
        for (int k = 1; k <= levels::kLevelCount; ++k) {
            bool open = std::find(c.open.begin(), c.open.end(), k) != c.open.end();
            EXPECT_EQ(lm->locked(k), !open) << c.name << ", level " << k;
            auto* anim = h.find("/Canvas/Levels/Level" + std::to_string(k))->get<Animator>();
            EXPECT_EQ(anim->enabled(), k == c.animated) << c.name << ", level " << k;
            // Won levels wear a tick; the open one after them does not.
            bool won = std::find(c.completed.begin(), c.completed.end(), k) != c.completed.end();
            EXPECT_EQ(h.find("/Canvas/Levels/Level" + std::to_string(k) + "/Done")->activeSelf(), won)
                << c.name << ", level " << k;
        }
    }
}

TEST(LevelSelect, LevelCompletedMarksTheStoredCurrentLevel) {
    Harness h;
    prefs().setInt("CurrentLevel", 7);
    LevelManager::LevelCompleted();
    EXPECT_EQ(prefs().getInt("Level7"), 1);
    prefs().deleteAll();
    // No current level stored: the level scene played level 1, so that one is marked.
    LevelManager::LevelCompleted();
    EXPECT_EQ(prefs().getInt("Level1"), 1);
    EXPECT_FALSE(prefs().hasKey("Level0"));
}

// The next-level shortcut opens the level after the one being played; with
// none stored that is level 1, as the level scene plays it.
TEST(LevelSelect, NextLevelOpenMarksTheLevelAfterTheCurrentOne) {
    struct Case {
        int stored;  // 0: none
        int next;
    } cases[] = {{3, 4}, {0, 2}};
    for (const Case& c : cases) {
        Harness h;
        ASSERT_TRUE(h.load("LevelManager"));
        h.frames(1);
        if (c.stored) prefs().setInt("CurrentLevel", c.stored);
        ASSERT_TRUE(h.tap("/Canvas/Tools/NextOpen")) << c.stored;
        h.frames(1);
        EXPECT_EQ(prefs().getInt("CurrentLevel"), c.next) << c.stored;
        EXPECT_EQ(prefs().getInt("Level" + std::to_string(c.next)), 1) << c.stored;
        EXPECT_FALSE(prefs().hasKey("Level" + std::to_string(c.next - 1))) << c.stored << ": only the next is marked";
        ASSERT_TRUE(h.load("LevelManager"));
        h.frames(1);
        EXPECT_FALSE(h.find("/Canvas")->get<LevelManager>()->locked(c.next)) << c.stored;
    }
}

TEST(LevelSelect, RepeatedTapsAskForAnAdvertEachTimeAndLeaveOnce) {
    Harness h;
    ASSERT_TRUE(h.load("LevelManager"));
    h.frames(1);
    ASSERT_TRUE(h.tap("/Canvas/Levels/Level1"));
    h.seconds(0.4);
    ASSERT_TRUE(h.tap("/Canvas/Levels/Level1"));
    int adverts = 0;
    for (auto& c : h.native().calls) adverts += c.method == "ShowAD_YS";
    EXPECT_EQ(adverts, 2);
    h.seconds(0.5);
    EXPECT_EQ(h.engine().sceneName(), "Loading");
}

// A locked level answers a tap (its padlock shakes, a knock sounds) and
// nothing else happens: no level is chosen, no advert, no scene change.
TEST(LevelSelect, ATapOnALockedLevelShakesItsLockAndGoesNowhere) {
    Harness h;
    ASSERT_TRUE(h.load("LevelManager"));
    h.frames(1);
    SceneObject* icon = h.find("/Canvas/Levels/Level7/Lock/Icon");
    ASSERT_TRUE(icon);
    const Vec3 rest = icon->localPosition();
    ASSERT_TRUE(h.tap("/Canvas/Levels/Level7"));
    h.frames(4);
    EXPECT_EQ(audio::Mixer::current().voicesOf(audio::findClip("denied")), 1);
    EXPECT_NE(icon->localPosition().x, rest.x) << "the padlock is shaking";
    h.seconds(1);
    EXPECT_NEAR(icon->localPosition().x, rest.x, 1e-4) << "and comes to rest";
    // A second tap shakes it again.
    ASSERT_TRUE(h.tap("/Canvas/Levels/Level7"));
    h.frames(4);
    EXPECT_NE(icon->localPosition().x, rest.x);
    EXPECT_FALSE(prefs().hasKey("CurrentLevel"));
    for (auto& c : h.native().calls) EXPECT_NE(c.method, "ShowAD_YS");
    h.seconds(1);
    EXPECT_EQ(h.engine().sceneName(), "LevelManager");
    // An open level clicks once, not once for the button and once for the screen.
    ASSERT_TRUE(h.tap("/Canvas/Levels/Level1"));
    h.frames(1);
    EXPECT_EQ(audio::Mixer::current().voicesOf(audio::findClip("click")), 1);
}

// Both resets lose progress for good, so neither acts on one tap: the tap (or
// a stray call of the full reset's action) only asks. 取消 and the back button
// keep every key; 确定 does the reset.
TEST(LevelSelect, EachResetAsksFirstAndOnlyItsYesDeletes) {
    namespace p = paths::LevelManager;
    const std::vector<std::string> seeded = {"Score", "CurrentItemInPlay", "CurrentLevel", "Level1", "Level2"};
    auto seed = [&] {
        for (size_t i = 0; i < seeded.size(); ++i) prefs().setInt(seeded[i], int(i) + 1);
    };
    auto kept = [&](const char* what) {
        for (size_t i = 0; i < seeded.size(); ++i)
            EXPECT_EQ(prefs().getInt(seeded[i], -1), int(i) + 1) << what << ": " << seeded[i] << " was lost";
    };
    struct Case {
        const char* name;
        std::function<void(Harness&)> ask;  // one tap, or the action itself called
        const char* dialog;
        const char* yes;
        const char* no;
        std::map<std::string, int> afterYes;  // each seeded key's value after 确定; -1: deleted
    };
    auto action = [](Harness& h) { h.find("/Canvas")->get<LevelManagerFunctions>()->ResetLevel(); };
    // The level reset clears the completion flags only; the full reset deletes every key.
    const std::map<std::string, int> flagsCleared = {
        {"Score", 1}, {"CurrentItemInPlay", 2}, {"CurrentLevel", 3}, {"Level1", 0}, {"Level2", 0}};
    const std::map<std::string, int> allDeleted = {
        {"Score", -1}, {"CurrentItemInPlay", -1}, {"CurrentLevel", -1}, {"Level1", -1}, {"Level2", -1}};
    const Case cases[] = {
        {"重置关卡", [&](Harness& h) { ASSERT_TRUE(h.tap(p::kResetFlags)); }, p::kResetConfirm, p::kResetConfirmYes,
         p::kResetConfirmNo, flagsCleared},
        {"清除进度", [&](Harness& h) { ASSERT_TRUE(h.tap(p::kResetAll)); }, p::kClearConfirm, p::kClearConfirmYes,
         p::kClearConfirmNo, allDeleted},
        {"ResetLevel called", action, p::kClearConfirm, p::kClearConfirmYes, p::kClearConfirmNo, allDeleted},
    };
    enum Answer { Nothing, No, Escape, Yes };
    for (const Case& c : cases) {
        for (Answer a : {Nothing, No, Escape, Yes}) {
            SCOPED_TRACE(std::string(c.name) + ", answer " + std::to_string(int(a)));
            Harness h;
            seed();
            ASSERT_TRUE(h.load("LevelManager"));
            h.frames(1);
            c.ask(h);
            h.frames(1);
            EXPECT_TRUE(h.find(c.dialog)->activeInHierarchy()) << "it asks";
            kept("one tap");
            if (a == No) {
                ASSERT_TRUE(h.tap(c.no));
            } else if (a == Escape) {
                h.press(Key::Escape);
            } else if (a == Yes) {
                ASSERT_TRUE(h.tap(c.yes));
            }
            h.frames(2);
            if (a == Yes) {
                for (const auto& [key, value] : c.afterYes) EXPECT_EQ(prefs().getInt(key, -1), value) << key;
                EXPECT_EQ(h.engine().sceneName(), "LevelManager");
                continue;
            }
            kept("declined");
            EXPECT_EQ(h.find(c.dialog)->activeInHierarchy(), a == Nothing) << "取消 and the back button close it";
        }
    }
}

}  // namespace
