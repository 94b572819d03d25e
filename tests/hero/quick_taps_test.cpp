// A press that goes down and up again between two frames (a quick key tap, a
// pad button flicked, a phone tap shorter than a frame) still counts once:
// the hero jumps or strikes. Each row is a fresh level 2 on the player's own
// input, the press down and up inside one frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/LevelScene.h"
#include "platform/character/HeroController.h"
#include "platform/input/Input.h"
#include "platform/ui/Layout.h"
#include "scenes/ScenePaths.h"

namespace mecha::test {
namespace {

// A finger down and up on the centre of an on-screen control before the next frame.
void fingerTap(Harness& h, const std::string& path) {
    ui::ElementRect r;
    SceneObject* o = h.find(path);
    ASSERT_TRUE(o && ui::computeRect(*o, r)) << path;
    input().push(InputEvent::pointerDown(7, r.screenCenter()));
    input().push(InputEvent::pointerUp(7, r.screenCenter()));
    h.frames(1);
}

struct QuickPress {
    const char* name;
    bool strike;  // else a jump
    std::function<void(Harness&)> press;
};

TEST(QuickTaps, APressAndReleaseInsideOneFrameCountsOnce) {
    const QuickPress presses[] = {
        {"Space key", false, [](Harness& h) { h.press(Key::Space, 0); }},
        {"F key", true, [](Harness& h) { h.press(Key::F, 0); }},
        {"pad A", false, [](Harness& h) { h.press(PadButton::A, 0); }},
        {"pad X", true, [](Harness& h) { h.press(PadButton::X, 0); }},
        {"jump button", false, [](Harness& h) { fingerTap(h, paths::MainScene::kJumpButton); }},
        {"strike button", true, [](Harness& h) { fingerTap(h, paths::MainScene::kAttackButton); }},
    };
    for (const QuickPress& p : presses) {
        SCOPED_TRACE(p.name);
        LevelInPlay level;
        level->seconds(1);  // standing on the ground
        auto* hero = level->engine().findWithTag("Player")->get<HeroController>();
        ASSERT_NE(hero, nullptr);
        int jumps = 0, strikes = 0;
        auto j = hero->onJumped.add([&] { ++jumps; });
        auto s = hero->onAttack.add([&] { ++strikes; });
        p.press(*level);
        level->seconds(0.5);
        EXPECT_EQ(jumps, p.strike ? 0 : 1);
        EXPECT_EQ(strikes, p.strike ? 1 : 0);
    }
}

}  // namespace
}  // namespace mecha::test
