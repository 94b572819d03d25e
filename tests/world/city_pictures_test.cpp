// Real pictures of the city as a player meets it on a phone held sideways
// (2400x1080): the main menu, the shop, five levels at their times of day,
// the street traffic, passers-by and a thrown car wrecked on the road. Needs a display
// (the suite runs under xvfb-run); skipped elsewhere. The suite draws one of
// them, the night level, small; with MECHA_SHOTS_DIR set every picture is
// written there (scripts/city-screenshots keeps docs/screenshots/city/
// current), and with MECHA_BEFORE_DIR naming a folder of the same pictures
// from an earlier build, each is also written beside its earlier self
// (NAME-compare.png, earlier on the left).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/Harness.h"
#include "platform/image/Bitmap.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "scenes/ScenePaths.h"
#include "support/Shots.h"

namespace mecha::test {
namespace {

// The two pictures side by side at half size each, earlier on the left.
void compare(const std::string& before, const std::string& after, const std::string& out) {
    Bitmap a, b;
    std::string error;
    if (!loadImageFile(before, a, error, {8192, 8192}) || !loadImageFile(after, b, error, {8192, 8192})) return;
    const int w = b.width / 2, h = b.height / 2;
    Bitmap c(2 * w, h);
    for (int side = 0; side < 2; ++side) {
        const Bitmap& src = side ? b : a;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int sx = std::min(src.width - 1, x * src.width / w), sy = std::min(src.height - 1, y * src.height / h);
                const uint8_t* p = src.at(sx, sy);
                uint8_t* q = c.at(side * w + x, y);
                for (int k = 0; k < 4; ++k) q[k] = p[k];
            }
    }
    EXPECT_TRUE(writePng(out, c, error)) << error;
}

struct Shot {
    const char* name;
    std::function<void(Harness&)> act;
};

void enterLevel(Harness& h, int level, int robot) {
    prefs().setInt("CurrentLevel", level);
    prefs().setInt("CurrentItemInPlay", robot);
    ASSERT_TRUE(h.load("MainScene")) << h.engine().fatalError();
    h.frames(2);
    ASSERT_TRUE(h.tap(paths::MainScene::kInstructionContinue));
}

std::function<void(Harness&)> level(int n, int robot, float seconds) {
    return [=](Harness& h) {
        ASSERT_NO_FATAL_FAILURE(enterLevel(h, n, robot));
        h.seconds(seconds);
    };
}

TEST(CityPictures, MenusLevelsAtTheirHoursAndAWreck) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    const char* dir = std::getenv("MECHA_SHOTS_DIR");
    const char* before = std::getenv("MECHA_BEFORE_DIR");
    const Shot shots[] = {
        {"main-menu", [](Harness& h) {
             ASSERT_TRUE(h.load("MainMenu")) << h.engine().fatalError();
             h.seconds(3);
         }},
        {"shop", [](Harness& h) {
             ASSERT_TRUE(h.load("InappScene")) << h.engine().fatalError();
             h.seconds(1.5);
         }},
        {"level01", level(1, 0, 1.5)},
        {"level06", level(6, 1, 1.5)},
        {"level11", level(11, 2, 1.5)},
        {"level18", level(18, 0, 1.5)},
        {"level20", level(20, 1, 1.5)},
        {"traffic", level(3, 0, 4.0)},
        // A car lifted, thrown down the street and left lying there.
        {"wreck", [](Harness& h) {
             ASSERT_NO_FATAL_FAILURE(enterLevel(h, 2, 0));
             h.seconds(1.0);
             SceneObject* car = h.find("/Levels/Level2/PickCar1");
             ASSERT_TRUE(car);
             SceneObject* hero = h.engine().findWithTag("Player");
             hero->setPosition(car->position() + car->forward() * 3.4f + Vec3{0, 0.05f, 0});
             hero->setRotation(car->rotation());
             h.seconds(0.6);
             ASSERT_TRUE(h.tap(paths::MainScene::kPickButton));
             h.seconds(4.5);
         }},
        // On the plaza's pavement, away from the fight at the crossing, in a
        // passer-by's way: it stops and steps aside; the other one on the
        // plaza walks on.
        {"people", [](Harness& h) {
             ASSERT_NO_FATAL_FAILURE(enterLevel(h, 1, 2));
             h.seconds(0.5);
             SceneObject* hero = h.engine().findWithTag("Player");
             SceneObject* walker = h.find("/People/Person25");
             ASSERT_TRUE(walker);
             hero->setPosition(walker->position() + Vec3{0, 0.1f, 0});
             h.frames(1);
             hero->setPosition(walker->position() + walker->forward() * 5.0f + Vec3{0, 0.1f, 0});
             hero->setRotation(Quat::lookRotation(-walker->forward()));
             h.seconds(2.5);
         }},
    };
    for (const Shot& shot : shots) {
        // The suite draws the night level only, at the window's own size;
        // MECHA_SHOT=NAME takes only that picture.
        if (!dir && std::string(shot.name) != "level18") continue;
        if (const char* only = std::getenv("MECHA_SHOT"); only && std::string(only) != shot.name) continue;
        Harness h(defaultAssetDir(), false, /*window=*/true, dir ? 2400 : 1280, dir ? 1080 : 720);
        ASSERT_NO_FATAL_FAILURE(shot.act(h));
        const std::string file = std::string("city-") + shot.name + ".png";
        ASSERT_NO_FATAL_FAILURE(shoot(h, file));
        if (dir && before)
            compare(std::string(before) + "/" + file, std::string(dir) + "/" + file,
                    std::string(dir) + "/city-" + shot.name + "-compare.png");
    }
}

}  // namespace
}  // namespace mecha::test
