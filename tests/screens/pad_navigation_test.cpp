// The game pad's focus on the real screens, as a player with a pad meets it:
// level select's grid, a dialog opening over the focused button and closing
// again, the publisher's panels, the shop's d-pad arrows, a finger taking over.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/input/PadNavigator.h"
#include "platform/native/NativeHost.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"
#include "scenes/ScenePaths.h"

using namespace mecha;

namespace {

constexpr PadButton U = PadButton::DPadUp, D = PadButton::DPadDown, L = PadButton::DPadLeft, R = PadButton::DPadRight,
                    A = PadButton::A, B = PadButton::B;

struct PadPlayer {
    Harness& h;
    void press(PadButton b) { h.press(b); }
    std::string focus() const {
        PadNavigator* n = PadNavigator::active();
        SceneObject* f = n ? n->focus() : nullptr;
        return f ? f->path() : "nothing";
    }
    bool frameShown() const { return h.find("/PadFocus/Frame")->activeInHierarchy(); }
    int adverts() const {
        int n = 0;
        for (auto& c : h.native().calls) n += c.method == "ShowAD_YS";
        return n;
    }
};

struct Step {
    PadButton button;
    const char* focus;  // after the press
};

void play(PadPlayer& p, const std::vector<Step>& steps, const char* what) {
    int i = 0;
    for (const Step& s : steps) {
        p.press(s.button);
        EXPECT_EQ(p.focus(), s.focus) << what << ", step " << i;
        ++i;
    }
}

TEST(PadNavigation, LevelSelectStartsOnTheNewestLevelAndMovesAcrossTheGrid) {
    Harness h;
    PadPlayer p{h};
    for (int k = 1; k <= 3; ++k) prefs().setInt("Level" + std::to_string(k), 1);
    ASSERT_TRUE(h.load("LevelManager"));
    h.frames(1);
    EXPECT_EQ(p.focus(), "/Canvas/Levels/Level4");
    EXPECT_FALSE(p.frameShown()) << "no pad used yet";
    const std::string lv = "/Canvas/Levels/Level";
    // The first push only shows where the focus is; then one cell a push.
    play(p, {{R, "/Canvas/Levels/Level4"}, {R, "/Canvas/Levels/Level5"}, {D, "/Canvas/Levels/Level10"},
             {D, "/Canvas/Levels/Level15"}, {L, "/Canvas/Levels/Level14"}, {U, "/Canvas/Levels/Level9"}},
         "grid");
    EXPECT_TRUE(p.frameShown());
    EXPECT_EQ(h.find("/PadFocus")->get<AudioSource>()->playCount(), 5u) << "a click for each step, none for the first push";
    // A on a locked level does what a tap does there: nothing.
    p.press(A);
    h.seconds(1);
    EXPECT_EQ(h.engine().sceneName(), "LevelManager");
    EXPECT_FALSE(prefs().hasKey("CurrentLevel"));
    EXPECT_EQ(p.adverts(), 0);
    // Back up to an open one, and A plays it.
    play(p, {{U, "/Canvas/Levels/Level4"}, {L, "/Canvas/Levels/Level3"}}, "to level 3");
    p.press(A);
    EXPECT_EQ(prefs().getInt("CurrentLevel"), 3);
    EXPECT_EQ(p.adverts(), 1);
    h.seconds(0.9);
    EXPECT_EQ(h.engine().sceneName(), "Loading");
}

TEST(PadNavigation, AHeldStickRepeatsLikeAConsoleMenu) {
    Harness h;
    PadPlayer p{h};
    ASSERT_TRUE(h.load("LevelManager"));
    input().push(InputEvent::padDown(1, PadButton::RightStick));  // the player picks up the pad
    input().push(InputEvent::padUp(1, PadButton::RightStick));
    h.frames(1);
    ASSERT_EQ(p.focus(), "/Canvas/Levels/Level1");
    // Pushed right for 0.58 s: a step at once, one after 0.4 s, one 0.12 s later.
    input().push(InputEvent::padAxisMove(1, PadAxis::LeftX, 1));
    h.frames(35);
    EXPECT_EQ(p.focus(), "/Canvas/Levels/Level4");
    input().push(InputEvent::padAxisMove(1, PadAxis::LeftX, 0));
    h.frames(30);
    EXPECT_EQ(p.focus(), "/Canvas/Levels/Level4") << "let go: it stays";
    // The d-pad held down the column repeats the same way.
    input().push(InputEvent::padDown(1, D));
    h.frames(25);
    EXPECT_EQ(p.focus(), "/Canvas/Levels/Level14");
    input().push(InputEvent::padUp(1, D));
    h.frames(1);
}

TEST(PadNavigation, ADialogOverTheFocusTakesItAndGivesItBackWhenItCloses) {
    Harness h;
    PadPlayer p{h};
    ASSERT_TRUE(h.load("MainMenu"));
    h.seconds(6);  // the loading cover gone
    EXPECT_EQ(p.focus(), paths::MainMenu::kPlay) << "the screen's A button comes first";
    PadNavigator::active()->setFocus(h.find(paths::MainMenu::kExit));
    // Exit asks for a rating first: the dialog's own A button takes the focus.
    p.press(A);
    EXPECT_TRUE(h.find("/Canvas/RateDialog")->activeSelf());
    EXPECT_EQ(p.focus(), paths::MainMenu::kRate);
    // Its B shortcut still works beside the focus: back, the dialog closes
    // and the focus returns to the button that opened it.
    p.press(B);
    EXPECT_FALSE(h.find("/Canvas/RateDialog")->activeSelf());
    EXPECT_EQ(p.focus(), paths::MainMenu::kExit);
    // The way out is the dialog's own 退出游戏: the exit question follows.
    play(p, {{A, paths::MainMenu::kRate}, {R, "/Canvas/RateDialog/Box/NoThanks"},
             {A, paths::MainMenu::kYes}}, "rate, then exit");
    // Closed again: the focus is back on the button that opened it all.
    p.press(B);
    EXPECT_FALSE(h.find("/Canvas/ExitDialog")->activeSelf());
    EXPECT_EQ(p.focus(), paths::MainMenu::kExit);
    EXPECT_FALSE(h.engine().quitRequested());
}

TEST(PadNavigation, TheLaunchPrivacyNoticeTakesTheFocusAndAgreesWithA) {
    Harness h;
    PadPlayer p{h};
    ASSERT_TRUE(h.load("Splash"));
    h.seconds(3.5);
    EXPECT_EQ(p.focus(), paths::Splash::kAgree);
    p.press(A);
    h.frames(1);
    EXPECT_EQ(h.engine().sceneName(), "MainMenu");
}

TEST(PadNavigation, ThePublisherPanelsAreWalkedAndPressedWithThePad) {
    Harness h;
    PadPlayer p{h};
    ASSERT_TRUE(h.load("Home"));
    h.frames(2);
    // First run: the sign-in panel is up with today's cell to claim.
    EXPECT_EQ(p.focus(), paths::Home::kSignInDay1);
    const std::vector<Step> claim = {
        {A, "/AdMore/签到/领取/单倍领取"},          // the claim dialog
        {A, "/AdMore/签到/签到成功/Box/OK"},        // claimed
        {A, "/AdMore/签到/Box/Close"},              // the claimed cell takes no more taps
        {B, paths::Home::kStart},                       // the panel closed: the hub's start button
        {U, "/Canvas/Welfare/Stamina"}, {U, "/Canvas/Welfare/Wheel"},
        {A, "/AdMore/抽奖/主抽奖/领取"},             // the lottery panel, its draw button first
        {B, "/Canvas/Welfare/Wheel"},               // closed with B: back where it was opened
        {D, "/Canvas/Welfare/Stamina"},
        {A, "/AdMore/体力/Box/金币体力"},            // the stamina panel
    };
    play(p, claim, "hub");
    EXPECT_EQ(prefs().getInt("Coin"), 5) << "day one's plain claim";
}

TEST(PadNavigation, TheShopKeepsItsDPadArrowsAndTheStickMovesTheFocus) {
    Harness h;
    PadPlayer p{h};
    ASSERT_TRUE(h.load("InappScene"));
    input().push(InputEvent::padDown(1, PadButton::RightStick));  // the player picks up the pad
    input().push(InputEvent::padUp(1, PadButton::RightStick));
    h.frames(2);
    EXPECT_EQ(p.focus(), paths::InappScene::kPlay);
    p.press(R);  // the next robot, as before the focus existed
    EXPECT_FALSE(h.find(paths::InappScene::kPlay)->activeSelf()) << "robot 2 is not owned";
    EXPECT_EQ(p.focus(), paths::InappScene::kBuy) << "the focused Play went: its stand-in takes the focus";
    // The stick moves the focus without pressing anything.
    input().push(InputEvent::padAxisMove(1, PadAxis::LeftY, 1));
    h.frames(1);
    input().push(InputEvent::padAxisMove(1, PadAxis::LeftY, 0));
    h.frames(1);
    EXPECT_NE(p.focus(), paths::InappScene::kBuy);
    EXPECT_TRUE(h.find(paths::InappScene::kBuy)->activeSelf());
    EXPECT_FALSE(h.find("/Canvas/BuyPanel")->activeSelf());
}

TEST(PadNavigation, AFingerHidesTheFrameAndTheFocusFollowsTheTap) {
    Harness h;
    PadPlayer p{h};
    ASSERT_TRUE(h.load("LevelManager"));
    h.frames(1);
    p.press(D);
    EXPECT_TRUE(p.frameShown());
    // A finger on level 2 (locked: the tap does nothing else).
    ui::ElementRect r;
    ASSERT_TRUE(ui::computeRect(*h.find("/Canvas/Levels/Level2"), r));
    input().push(InputEvent::pointerDown(0, r.screenCenter()));
    input().push(InputEvent::pointerUp(0, r.screenCenter()));
    h.frames(1);
    EXPECT_FALSE(p.frameShown());
    EXPECT_FALSE(input().padInUse());
    EXPECT_EQ(p.focus(), "/Canvas/Levels/Level2");
    // Back on the pad: the frame comes back where the finger was, then moves on.
    play(p, {{R, "/Canvas/Levels/Level2"}, {R, "/Canvas/Levels/Level3"}}, "after the tap");
    EXPECT_TRUE(p.frameShown());
}

}  // namespace
