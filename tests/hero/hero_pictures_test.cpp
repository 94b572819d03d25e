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

}  // namespace
}  // namespace mecha::test
