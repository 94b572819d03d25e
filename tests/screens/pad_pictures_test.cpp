// Real pictures of the game pad's focus frame: on level select (the newest
// open level) and on the publisher's sign-in panel. The frame must be drawn
// around the focused button, above it and above the panel it sits on. And the
// pause panel with the pad's button glyphs on its buttons. Needs a
// display (the suite runs under xvfb-run); skipped elsewhere. With
// MECHA_SHOTS_DIR set the pictures are written there (scripts/pad-screenshots
// keeps docs/screenshots/ current).
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Harness.h"
#include "platform/input/Input.h"
#include "platform/input/PadNavigator.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Layout.h"
#include "scenes/ScenePaths.h"
#include "support/Shots.h"

using namespace mecha;

namespace {

// The frame's gold shows just outside the focused button's left edge, at its
// middle height.
bool goldBesideTheFocus(const Bitmap& shot) {
    PadNavigator* nav = PadNavigator::active();
    SceneObject* f = nav ? nav->focus() : nullptr;
    ui::ElementRect r;
    if (!f || !ui::computeRect(*f, r)) return false;
    Vec2 lo, hi;
    r.screenBounds(lo, hi);
    const int row = shot.height - int((lo.y + hi.y) / 2);
    for (int x = int(lo.x) - 24; x <= int(lo.x) + 4; ++x) {
        if (x < 0 || x >= shot.width) continue;
        const uint8_t* p = shot.at(x, row);
        if (p[0] > 200 && p[1] > 150 && p[2] < 120) return true;
    }
    return false;
}

TEST(PadPictures, TheFocusFrameOnLevelSelectAndOnTheSignInPanel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    {
        Harness h(defaultAssetDir(), false, /*window=*/true);
        for (int k = 1; k <= 6; ++k) prefs().setInt("Level" + std::to_string(k), 1);
        ASSERT_TRUE(h.load("LevelManager"));
        h.frames(2);
        h.press(PadButton::DPadDown);  // the first push shows the focus where it starts
        h.frames(20);
        ASSERT_EQ(PadNavigator::active()->focus()->path(), "/Canvas/Levels/Level7");
        Bitmap shot;
        ASSERT_NO_FATAL_FAILURE(test::shoot(h, "pad-level-select.png", &shot));
        EXPECT_TRUE(goldBesideTheFocus(shot)) << "the frame around level 7";
    }
    {
        Harness h(defaultAssetDir(), false, /*window=*/true);
        ASSERT_TRUE(h.load("Home"));
        h.frames(2);
        h.press(PadButton::DPadRight);
        h.frames(20);
        ASSERT_EQ(PadNavigator::active()->focus()->path(), paths::Home::kSignInDay1);
        Bitmap shot;
        ASSERT_NO_FATAL_FAILURE(test::shoot(h, "pad-sign-in.png", &shot));
        EXPECT_TRUE(goldBesideTheFocus(shot)) << "the frame around today's cell";
    }
}

// The colour drawn inside the glyph's disc, clear of its letter.
const uint8_t* glyphColour(const Bitmap& shot, Harness& h, const std::string& path) {
    ui::ElementRect r;
    SceneObject* o = h.find(path + "/Face");
    if (!o || !ui::computeRect(*o, r)) return nullptr;
    Vec2 lo, hi;
    r.screenBounds(lo, hi);
    return shot.at(int(lo.x + (hi.x - lo.x) * 0.18f), shot.height - int((lo.y + hi.y) / 2));
}

TEST(PadPictures, ThePausePanelShowsWhichPadButtonDoesWhat) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    Harness h(defaultAssetDir(), false, /*window=*/true);
    prefs().setInt("CurrentLevel", 2);
    ASSERT_TRUE(h.load("MainScene"));
    h.frames(2);
    ASSERT_TRUE(h.tap(paths::MainScene::kInstructionContinue));
    h.seconds(1);
    h.press(PadButton::Start);
    h.frames(5);
    ASSERT_TRUE(h.find(paths::MainScene::kPausePanel)->activeInHierarchy());
    Bitmap shot;
    ASSERT_NO_FATAL_FAILURE(test::shoot(h, "pad-pause.png", &shot));
    const std::string box = "/Canvas/PausePanel/Box/";
    const uint8_t* a = glyphColour(shot, h, box + "Resume/PadA");
    const uint8_t* b = glyphColour(shot, h, box + "Resume/PadB");
    const uint8_t* y = glyphColour(shot, h, box + "Home/PadY");
    ASSERT_TRUE(a && b && y);
    EXPECT_TRUE(a[1] > a[0] + 60 && a[1] > a[2] + 60) << "A in green";
    EXPECT_TRUE(b[0] > b[1] + 80 && b[0] > b[2] + 80) << "B in red";
    EXPECT_TRUE(y[0] > 180 && y[1] > 130 && y[2] < 90) << "Y in yellow";
}

}  // namespace
