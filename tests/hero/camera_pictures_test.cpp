// Real pictures of the car's and the flight's follow cameras in the street
// at x = 24 beside the tower whose face stands at x = 32.25 (z -16 .. -2):
// driving along the street, the car backed up to the kerb facing away from
// the tower (its camera would be inside it), hovering along the facade, and
// hovering with its back to it. In each the ray from the camera to the hero
// is clear and the camera's eye is in no wall. Needs a display (the suite runs under
// xvfb-run); skipped elsewhere. With MECHA_SHOTS_DIR set the pictures are
// written there (scripts/camera-screenshots keeps docs/screenshots/ current).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "Chase.h"
#include "support/LevelScene.h"
#include "hero/HeroCharacter.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderComponents.h"
#include "scenes/ScenePaths.h"
#include "support/Shots.h"

namespace mecha::test {
namespace {

void place(SceneObject* o, Vec3 at, Vec3 facing) {
    o->setPosition(at);
    o->setRotation(Quat::lookRotation(facing));
    if (auto* body = o->get<Rigidbody>()) body->setVelocity({});
}

SceneObject* fold(LevelInPlay& l, Vec3 at, Vec3 facing) {
    EXPECT_TRUE(l->tap(paths::MainScene::kCarButton));
    l->seconds(1.2);
    SceneObject* car = l->engine().findWithTag("HeroCar");
    EXPECT_NE(car, nullptr);
    if (car) place(car, at, facing);
    return car;
}

SceneObject* takeOff(LevelInPlay& l, Vec3 at, Vec3 facing) {
    SceneObject* hero = l->engine().findWithTag("Player");
    l->press(Key::Space);
    l->seconds(0.3);
    l->press(Key::X);
    EXPECT_TRUE(hero->get<HeroCharacter>()->isFlying);
    place(hero, at, facing);
    // The robot's camera keeps its own heading: turn it to look the way the robot faces.
    auto* follow = l.find(paths::MainScene::kHeroCamera)->get<FollowCamera>();
    Vec3 f = l.find(paths::MainScene::kHeroCamera)->forward();
    follow->yaw += (std::atan2(facing.x, facing.z) - std::atan2(f.x, f.z)) / kDegToRad;
    return hero;
}

// The ray from the drawing camera to the hero's look point is clear.
void expectInView(LevelInPlay&, SceneObject* hero) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto* follow = cam->object().get<FollowCamera>();
    Vec3 from = cam->object().position(), to = hero->position() + Vec3{0, follow->lookHeight, 0};
    Vec3 d = to - from;
    EXPECT_FALSE(PhysicsWorld::current()->sphereCast(from, 0.01f, d, d.length(), nullptr, hero, true))
        << "camera at " << from.x << " " << from.y << " " << from.z;
    for (Collider* near : PhysicsWorld::current()->overlapSphere(from, cam->nearClip))
        EXPECT_TRUE(near->isTrigger || near->attachedRigidbody())
            << "the camera's eye is in " << near->object().name() << " at " << from.x << " " << from.y << " " << from.z;
}

struct CameraShot {
    const char* file;
    std::function<SceneObject*(LevelInPlay&)> act;
};

TEST(CameraPictures, CarAndFlightCamerasInANarrowStreet) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    const CameraShot shots[] = {
        {"camera-car-street.png", [](LevelInPlay& l) {
             SceneObject* car = fold(l, {27, 0.1f, 12}, {0, 0, -1});
             input().setVirtualButton("Accelerate", true);
             l->seconds(1.6);
             input().setVirtualButton("Accelerate", false);
             return car;
         }},
        {"camera-car-wall.png", [](LevelInPlay& l) {
             SceneObject* car = fold(l, {28.2f, 0.1f, -9}, {-1, 0, 0.15f});
             l->seconds(1.5);
             return car;
         }},
        {"camera-flight-street.png", [](LevelInPlay& l) {
             SceneObject* hero = takeOff(l, {30.8f, 3, -5}, {0, 0, -1});
             l->seconds(1.5);
             return hero;
         }},
        {"camera-flight-wall.png", [](LevelInPlay& l) {
             SceneObject* hero = takeOff(l, {31.6f, 3, -9}, {-1, 0, 0});
             l->seconds(1.5);
             return hero;
         }},
    };
    for (const CameraShot& shot : shots) {
        SCOPED_TRACE(shot.file);
        LevelInPlay l(1, 1, /*window=*/true);
        l->seconds(0.5);
        SceneObject* hero = shot.act(l);
        ASSERT_NE(hero, nullptr);
        expectInView(l, hero);
        shoot(*l, shot.file);
    }
}

// Level 1's two soldiers chase the hero from behind and clinch with it: the
// one between the camera and the hero's chest is drawn see-through, so the
// hero stays in sight.
TEST(CameraPictures, SoldiersBehindTheHeroInAClinch) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    LevelInPlay l(1, 0, /*window=*/true);
    SceneObject* soldier = standAheadOfASoldier(l);
    ASSERT_NE(soldier, nullptr);
    auto* robot = l->engine().findWithTag("Player")->get<HeroCharacter>();
    robot->maxHealth = robot->health = 1e6f;
    input().setVirtualAxis("Vertical", 1);
    l->seconds(1.5);
    shoot(*l, "camera-chased.png");
    input().setVirtualAxis("Vertical", 0);
    l->seconds(2.5);
    shoot(*l, "camera-clinch.png");
}

}  // namespace
}  // namespace mecha::test
