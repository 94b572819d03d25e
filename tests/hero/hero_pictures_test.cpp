// Real pictures of the hero's abilities on the level scene, one per moment a
// player should be able to read: the fold into the car halfway, the car form,
// the robot flying with its stamina bar, the ground smash, the projectile,
// the robot by a parked car (lift and fold both offered), a car held over
// the head and the same car thrown. Needs a display (the suite
// runs under xvfb-run); skipped elsewhere. With MECHA_SHOTS_DIR set the
// pictures are written there (scripts/hero-screenshots keeps
// docs/screenshots/ current).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "support/LevelScene.h"
#include "scenes/ScenePaths.h"
#include "support/Shots.h"
#include "platform/input/Input.h"
#include "platform/host/Runtime.h"
#include "platform/render/Presentation.h"
#include "platform/render/RenderComponents.h"

namespace mecha::test {
namespace {

// Turns the robot's follow camera round to see it from the side.
void orbit(LevelInPlay& l, float yaw) { l.find(paths::MainScene::kHeroCamera)->get<FollowCamera>()->yaw = yaw; }

// The robot in front of a pickable car, facing along the street, camera behind.
void nextToCar(LevelInPlay& l, const char* path) {
    l->seconds(1.0);
    SceneObject* car = l.find(path);
    SceneObject* hero = l->engine().findWithTag("Player");
    hero->setPosition(car->position() + car->forward() * 3.4f + Vec3{0, 0.05f, 0});
    hero->setRotation(car->rotation());
    l->seconds(0.6);
}

struct Shot {
    const char* file;
    int level, robot;
    std::function<void(LevelInPlay&)> act;
};

TEST(HeroPictures, EveryAbilityReadsOnScreen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    const Shot shots[] = {
        {"hero-fold.png", 2, 0, [](LevelInPlay& l) {
             orbit(l, 120);
             l->seconds(1.0);
             ASSERT_TRUE(l->tap(paths::MainScene::kCarButton));
             l->seconds(0.55);
         }},
        {"hero-car.png", 3, 2, [](LevelInPlay& l) {
             l->seconds(1.0);
             ASSERT_TRUE(l->tap(paths::MainScene::kCarButton));
             l->seconds(1.6);
         }},
        {"hero-flight.png", 4, 1, [](LevelInPlay& l) {
             l->seconds(1.0);
             l->press(Key::Space);
             l->seconds(0.3);
             l->press(Key::X);
             input().push(InputEvent::keyDown(Key::Space));
             input().setVirtualAxis("Vertical", 1);
             l->seconds(0.8);
             input().push(InputEvent::keyUp(Key::Space));
             l->seconds(1.5);
             input().setVirtualAxis("Vertical", 0);
             l->seconds(0.3);
         }},
        {"hero-smash.png", 1, 2, [](LevelInPlay& l) {
             orbit(l, 35);
             l->seconds(1.0);
             ASSERT_TRUE(l->tap(paths::MainScene::kPower1));
             l->seconds(0.72);
         }},
        {"hero-projectile.png", 2, 0, [](LevelInPlay& l) {
             orbit(l, 25);
             l->seconds(1.0);
             ASSERT_TRUE(l->tap(paths::MainScene::kPower2));
             l->seconds(0.9);
         }},
        // By a parked car: the lift on the strike's spot, the fold on its own.
        {"hero-by-car.png", 2, 0, [](LevelInPlay& l) {
             nextToCar(l, "/Levels/Level2/PickCar1");
             orbit(l, 150);
         }},
        {"hero-car-lifted.png", 2, 2, [](LevelInPlay& l) {
             nextToCar(l, "/Levels/Level2/PickCar1");
             orbit(l, 150);
             ASSERT_TRUE(l->tap(paths::MainScene::kPickButton));
             l->seconds(1.9);
         }},
        {"hero-car-thrown.png", 2, 0, [](LevelInPlay& l) {
             nextToCar(l, "/Levels/Level2/PickCar1");
             orbit(l, 60);
             ASSERT_TRUE(l->tap(paths::MainScene::kPickButton));
             l->seconds(2.6);
         }},
    };
    for (const Shot& shot : shots) {
        LevelInPlay l(shot.level, shot.robot, /*window=*/true);
        shot.act(l);
        shoot(*l, shot.file);
    }
}

// The robot by the parked car on level 2, under its low sun: with shadows on,
// the robot, the car, the tree and the lamp post each darken a patch of the
// road, and the rest of the sunlit road stays as light as with shadows off.
// (Towers a street or two towards the sun once reached into the shadow map
// and shaded the whole region around the view, burying every one of them.)
TEST(HeroPictures, TheRobotByTheCarShadowsOnlyItsPatchOfTheRoad) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    LevelInPlay l(2, 0, /*window=*/true);
    nextToCar(l, "/Levels/Level2/PickCar1");
    orbit(l, 150);
    Bitmap shadowed, plain;
    ASSERT_TRUE(l->capture(shadowed));
    DirectionalLight* sun = DirectionalLight::main();
    ASSERT_TRUE(sun && sun->shadows);
    // The same moment drawn again with the shadows off (no step: the camera
    // is still easing round to its new side).
    sun->shadows = false;
    l->runtime().presentation().render();
    ASSERT_TRUE(l->capture(plain));
    sun->shadows = true;
    ASSERT_EQ(shadowed.rgba.size(), plain.rgba.size());
    // Pixels of the view's lower half (the road and the pavements around the
    // robot) that the shadows darken clearly.
    const size_t half = plain.rgba.size() / 2;
    int dark = 0, pixels = 0;
    for (size_t i = half; i < plain.rgba.size(); i += 4, ++pixels) dark += shadowed.rgba[i + 1] + 20 < plain.rgba[i + 1];
    EXPECT_GT(dark, pixels / 200) << "the casters' shadows are on the road";
    EXPECT_LT(dark, pixels / 8) << "the sunlit road stays sunlit";
}

}  // namespace
}  // namespace mecha::test
