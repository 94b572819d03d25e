// Real pictures of every level's start (the street once play begins; the
// briefing with the typed mission statement of the first and the last) and
// of a story panel, as a player sees them. Needs a display (the suite runs under xvfb-run); skipped
// elsewhere. With MECHA_SHOTS_DIR set the pictures are written there
// (scripts/level-screenshots keeps docs/screenshots/levels/ current).
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Harness.h"
#include "platform/character/CharacterBase.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "scenes/ScenePaths.h"
#include "support/Shots.h"

namespace mecha {
namespace {

using test::shoot;

bool wanted(int level) {
    // MECHA_SHOT_LEVELS=1-3 (or one number) narrows the run; every level by default.
    const char* v = std::getenv("MECHA_SHOT_LEVELS");
    if (!v || !*v) return true;
    int a = 0, b = 0;
    if (std::sscanf(v, "%d-%d", &a, &b) == 2) return level >= a && level <= b;
    return level == std::atoi(v);
}

TEST(LevelPictures, EveryLevelsStartAndAStoryPanel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    const bool all = std::getenv("MECHA_SHOTS_DIR") != nullptr;
    for (int n = 1; n <= levels::kLevelCount; ++n) {
        // In the test suite one level (the plaza) is enough to show the pictures are real.
        if (!(all ? wanted(n) : n == 6)) continue;
        Harness h(defaultAssetDir(), false, /*window=*/true);
        prefs().setInt("CurrentLevel", n);
        prefs().setInt("CurrentItemInPlay", n % 3);
        ASSERT_TRUE(h.load("MainScene")) << h.engine().fatalError();
        h.seconds(4.5);  // the statement typed out
        const std::string name = (n < 10 ? "level0" : "level") + std::to_string(n);
        // The briefing panel looks alike in every level: the first and the last show it.
        if (!all || n == 1 || n == levels::kLevelCount) shoot(h, name + "-briefing.png");
        ASSERT_TRUE(h.tap(paths::MainScene::kInstructionContinue));
        h.seconds(1.5);
        shoot(h, name + "-start.png");
    }
    // A story panel: level 5 opens one after two kills.
    Harness h(defaultAssetDir(), false, /*window=*/true);
    prefs().setInt("CurrentLevel", 5);
    ASSERT_TRUE(h.load("MainScene")) << h.engine().fatalError();
    h.frames(2);
    ASSERT_TRUE(h.tap(paths::MainScene::kInstructionContinue));
    h.frames(2);
    int killed = 0;
    for (SceneObject* o : h.find("/Levels/Level5/Enemies")->children())
        if (killed < 2) {
            o->get<CharacterBase>()->kill();
            h.frames(1);
            ++killed;
        }
    h.seconds(5.5);
    ASSERT_TRUE(h.find(paths::MainScene::kStoryPanel)->activeInHierarchy());
    shoot(h, "story-panel.png");
}

}  // namespace
}  // namespace mecha
