// The QA bot on the real scene chain: from the main menu through the shop,
// level select and the loading screens it wins levels 1 to 3 with the
// player's controls, prints a line for each and leaves their completion flags.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

#include "app/Autoplay.h"
#include "app/Harness.h"
#include "platform/character/CharacterBase.h"
#include "platform/character/HeroController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "level/level_setting.h"
#include "platform/prefs/Prefs.h"
#include "publisher/ComplianceScreens.h"
#include "platform/scene/Event.h"
#include "scenes/ScenePaths.h"
#include "state/PrefKeys.h"

using namespace mecha;

TEST(Autoplay, WinsTheFirstLevelsThroughTheSceneChain) {
    Harness h;
    ASSERT_TRUE(h.load("MainMenu"));
    std::ostringstream out;
    EXPECT_EQ(runAutoplay(h.runtime(), {1, 3}, out), 0) << out.str();
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(prefs().getInt("Level" + std::to_string(n), 0), 1) << n;
        EXPECT_NE(out.str().find("autoplay: level " + std::to_string(n) + " completed in "), std::string::npos)
            << out.str();
    }
    EXPECT_EQ(prefs().getInt("Level4", 0), 0);
    EXPECT_NE(out.str().find("autoplay: levels 1-3 completed"), std::string::npos);
}

TEST(Autoplay, TheCurrentLevelAloneFromTheLevelScene) {
    Harness h;
    prefs().setInt("CurrentLevel", 2);
    ASSERT_TRUE(h.load("MainScene"));
    std::ostringstream out;
    EXPECT_EQ(runAutoplay(h.runtime(), {}, out), 0) << out.str();
    EXPECT_EQ(prefs().getInt("Level2", 0), 1);
    EXPECT_EQ(out.str().rfind("autoplay: level 2 completed in ", 0), 0u) << out.str();
}

TEST(Autoplay, ALostLevelEndsTheRunWithItsReason) {
    Harness h;
    prefs().setInt("CurrentLevel", 3);
    ASSERT_TRUE(h.load("MainScene"));
    // A mission far too short for anyone: the clock runs out.
    h.find("/Levels/Level3")->get<level_setting>()->mission_time = 2;
    std::ostringstream out;
    EXPECT_EQ(runAutoplay(h.runtime(), {}, out), 1);
    EXPECT_NE(out.str().find("autoplay: level 3 failed: the mission time ran out"), std::string::npos) << out.str();
}

// The eye-protection reminder comes with the launch and pauses whatever is on
// screen: the bot closes it with its button, as a player does, and plays on.
TEST(Autoplay, ClosesTheEyeReminderAndPlaysOn) {
    Harness h;
    prefs().setInt("CurrentLevel", 2);
    ASSERT_TRUE(h.load(h.engine().buildList()[0]));
    h.frames(1);
    ASSERT_TRUE(h.load("MainScene"));
    h.frames(1);
    ASSERT_TRUE(EyeProtectionUI::_instance);
    EyeProtectionUI::_instance->Show();  // over the level's first panel
    ASSERT_EQ(h.engine().timeScale(), 0);
    std::ostringstream out;
    EXPECT_EQ(runAutoplay(h.runtime(), {}, out), 0) << out.str();
    EXPECT_EQ(prefs().getInt("Level2", 0), 1);
    EXPECT_FALSE(h.find(paths::Splash::kReminder)->activeSelf());
}

// A newcomer's play (--novice) wins the first level with the weakest robot,
// even with the robot 0 stored as the choice, and leaves at least 40 % of the
// mission time on the clock.
TEST(Autoplay, ANoviceWinsTheFirstLevelWithTheWeakestRobotAndTimeToSpare) {
    Harness h;
    prefs().setInt(keys::CurrentLevel, 1);
    ASSERT_TRUE(h.load("MainScene"));
    std::ostringstream out;
    AutoplayOptions novice;
    novice.novice = true;
    ASSERT_EQ(runAutoplay(h.runtime(), novice, out), 0) << out.str();
    EXPECT_EQ(prefs().getInt(keys::CurrentItemInPlay, 0), robots::kWeakest);
    SceneObject* hero = h.engine().findWithTag("Player");
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->get<CharacterBase>()->maxHealth, 80);
    std::smatch m;
    const std::string text = out.str();
    ASSERT_TRUE(std::regex_search(text, m, std::regex("level 1 completed in ([0-9.]+) s"))) << text;
    const double used = std::stod(m[1]);
    const double mission = h.find("/Levels/Level1")->get<level_setting>()->mission_time;
    EXPECT_LE(used, 0.6 * mission) << text;
}

// The novice's blows: one in three (at least) finds nobody in reach, and
// the level is still won.
TEST(Autoplay, ANovicesEveryThirdBlowMisses) {
    Harness h;
    prefs().setInt(keys::CurrentLevel, 2);
    prefs().setInt(keys::CurrentItemInPlay, robots::kWeakest);
    ASSERT_TRUE(h.load("MainScene"));
    int blows = 0, missed = 0;
    std::vector<Subscription> heard;
    for (SceneObject* robot : h.find("/Players")->children()) {
        auto* hero = robot->get<HeroController>();
        ASSERT_TRUE(hero);
        // A blow that lands has just hurt someone: that enemy's damage clock reads 0.
        heard.push_back(hero->onAttack.add([&] {
            ++blows;
            bool landed = false;
            for (SceneObject* o : h.engine().findAllWithTag("Enemy"))
                if (auto* e = o->get<CharacterBase>(); e && e->secondsSinceDamage() == 0) landed = true;
            missed += !landed;
        }));
    }
    std::ostringstream out;
    AutoplayOptions novice;
    novice.novice = true;
    ASSERT_EQ(runAutoplay(h.runtime(), novice, out), 0) << out.str();
    EXPECT_GE(blows, 6);
    EXPECT_GE(missed, blows / 3) << blows << " blows";
    EXPECT_LT(missed, blows) << "some blows land";
}
