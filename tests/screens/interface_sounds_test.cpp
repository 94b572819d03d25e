// The game sounds alive: every button clicks, whichever screen it is on and
// whichever way it was pressed; buying a robot rings its own chime; the
// hero's jump is heard.
#include <gtest/gtest.h>

#include <string>

#include "support/LevelScene.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Widgets.h"
#include "scenes/ScenePaths.h"

namespace mecha::test {
namespace {

// Counts the voices sounding at this moment, so a finished sound no longer shows: a check has to
// follow soon after the press.
int playing(const char* clip) { return audio::Mixer::current().voicesOf(audio::findClip(clip)); }

TEST(InterfaceSounds, AButtonClicksOnEveryScreen) {
    struct Case {
        const char* scene;
        double settle;
        const char* button;
    };
    const Case cases[] = {
        {"MainMenu", 3, paths::MainMenu::kPlay},
        {"InappScene", 0.5, paths::InappScene::kNext},
        {"InappScene", 0.5, paths::InappScene::kBack},
        {"Home", 0.1, paths::Home::kSignInDay1},
        {"MainScene", 0.1, paths::MainScene::kInstructionContinue},
    };
    for (const Case& c : cases) {
        Harness h;
        ASSERT_TRUE(h.load(c.scene)) << h.engine().fatalError();
        h.seconds(c.settle);
        // Zero before the tap means the single voice after it is the tap's own, not one left over
        // from loading. A failed ASSERT ends the whole test, later cases included.
        ASSERT_EQ(playing("click"), 0) << c.scene;
        ASSERT_TRUE(h.tap(c.button)) << c.scene << " " << c.button;
        EXPECT_EQ(playing("click"), 1) << c.scene << " " << c.button;
    }
}

TEST(InterfaceSounds, AButtonPressedByCodeOrPadClicksAndASilencedOneDoesNot) {
    Harness h;
    ASSERT_TRUE(h.load("InappScene"));
    h.frames(1);
    auto* next = h.find(paths::InappScene::kNext)->get<ui::Button>();
    // No pointer or pad takes part, so the sound has to come from the press itself.
    next->click();
    EXPECT_EQ(playing("click"), 1);
    h.seconds(0.2);
    ASSERT_EQ(playing("click"), 0) << "a click is short";
    // The first click has died away by now, so the zero below can only mean that a button with an
    // empty sound stays quiet when pressed.
    next->sound = {};
    next->click();
    EXPECT_EQ(playing("click"), 0);
}

TEST(InterfaceSounds, BuyingARobotRingsThePurchaseChimeAndTooFewCoinsDoNot) {
    Harness h;
    prefs().setInt("Score", 1500);
    ASSERT_TRUE(h.load("InappScene"));
    h.frames(1);
    ASSERT_TRUE(h.tap(paths::InappScene::kNext));  // Titan, 3000: too dear
    ASSERT_TRUE(h.tap(paths::InappScene::kBuy));
    EXPECT_EQ(playing("purchase"), 0);
    // Titan is still the robot on show after the refused purchase, so the next Buy asks for the
    // same 3000.
    ASSERT_TRUE(h.tap(paths::InappScene::kClose));
    prefs().setInt("Score", 3000);
    ASSERT_TRUE(h.tap(paths::InappScene::kBuy));
    EXPECT_EQ(playing("purchase"), 1);
    // Exactly the price is enough: 3000 - 3000 leaves 0.
    EXPECT_EQ(prefs().getInt("Score"), 0);
}

TEST(InterfaceSounds, TheHerosJumpIsHeard) {
    LevelInPlay l(2);
    l->seconds(0.5);
    ASSERT_EQ(playing("jump"), 0);
    // Held for two frames and released for the third, while the sound is still going.
    input().setVirtualButton("Jump", true);
    l->frames(2);
    input().setVirtualButton("Jump", false);
    l->frames(1);
    EXPECT_EQ(playing("jump"), 1);
}

}  // namespace
}  // namespace mecha::test
