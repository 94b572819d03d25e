// The QA bot on the real scene chain: from the main menu through the shop,
// level select and the loading screens it wins levels 1 to 3 with the
// player's controls, prints a line for each and leaves their completion flags.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Autoplay.h"
#include "app/Harness.h"
#include "level/level_setting.h"
#include "platform/prefs/Prefs.h"
#include "publisher/ComplianceScreens.h"
#include "scenes/ScenePaths.h"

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
