// The test level loads from data, headless: streets and buildings become the
// navmesh, the hero stands, five enemies patrol and find the hero, the car drives.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "platform/anim/Animator.h"
#include "platform/character/CarController.h"
#include "platform/character/Controls.h"
#include "platform/character/EnemyAI.h"
#include "platform/character/HeroController.h"
#include "platform/character/Minimap.h"
#include "platform/input/Input.h"
#include "platform/host/Runtime.h"
#include "platform/log/Log.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/nav/NavMeshAgent.h"

namespace mecha::test {
namespace {

// Gives each test a freshly loaded level with the scripted controls in the player's place. Those
// controls come from a free function and are not owned by the fixture, so both ends release them:
// a key held by one test must not still be down in the next.
class TestLevel : public ::testing::Test {
protected:
    void SetUp() override {
        logcapture::clear();
        // A failed load is fatal here, so the test body is skipped and never looks up objects in a
        // level that did not load.
        ASSERT_TRUE(h.load("TestLevel")) << h.engine().fatalError();
        scriptedControls().releaseAll();
        setControls(&scriptedControls());
    }
    void TearDown() override {
        // Null puts the player's own input back in charge, which the key test below relies on.
        setControls(nullptr);
        scriptedControls().releaseAll();
    }
    // Stays ahead of `systems`, which is bound from it: members are initialised in declaration
    // order.
    Harness h{MECHA_ASSET_DIR};
    Runtime& systems = h.runtime();
};

TEST_F(TestLevel, LoadsWithItsNavmeshHeroEnemiesAndCar) {
    EXPECT_TRUE(systems.navigation().hasMesh());
    EXPECT_TRUE(logcapture::contains("navmesh: "));
    auto enemies = h.engine().findAllWithTag("Enemy");
    ASSERT_EQ(enemies.size(), 5u);
    for (auto* e : enemies) EXPECT_TRUE(e->get<NavMeshAgent>()->onNavMesh()) << e->name();
    SceneObject* hero = h.engine().findWithTag("Player");
    ASSERT_NE(hero, nullptr);
    h.seconds(1);
    EXPECT_TRUE(hero->get<HeroController>()->grounded());
    EXPECT_EQ(hero->get<Animator>()->currentState(), "Idle");
    Vec3 start = enemies[0]->position();
    h.seconds(3);
    EXPECT_GT(distance(start, enemies[0]->position()), 3.0f);  // patrolling
    auto* map = h.engine().find("MinimapCamera")->get<Minimap>();
    EXPECT_EQ(map->target(), hero->findChild("MapMarker"));
    // Covers the load as well as the four seconds played, since the log is cleared just before
    // loading.
    for (const auto& line : logcapture::lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(TestLevel, EnemiesFindTheHeroWalkingTheStreets) {
    SceneObject* hero = h.engine().findWithTag("Player");
    hero->setPosition({30, 0.05f, 0});  // on the street the first enemy patrols
    h.seconds(12);
    int chasing = 0;
    for (auto* e : h.engine().findAllWithTag("Enemy")) {
        auto mode = e->get<EnemyAI>()->mode();
        // Each true adds 1. An enemy that is already striking is no longer in Chase, so both modes
        // count as having found the hero.
        chasing += mode == EnemyAI::Mode::Chase || mode == EnemyAI::Mode::Attack;
    }
    EXPECT_GE(chasing, 1);
    EXPECT_LT(hero->get<HeroController>()->health, 200);
}

TEST_F(TestLevel, TheCarDrivesAndTurns) {
    auto* car = h.engine().find("Car")->get<CarController>();
    car->driven = true;
    h.seconds(0.5);
    scriptedControls().hold(Control::Accelerate);
    h.seconds(2);
    EXPECT_GT(car->speed(), 10.0f);
    // Kept from the end of the straight run; the throttle stays held below, so the car turns while
    // driving.
    Vec3 heading = car->object().forward();
    scriptedControls().setMove({1, 0});
    h.seconds(0.5);
    // For unit vectors 0.9 is the cosine of about 26 degrees, so the car must turn further than
    // that in half a second.
    EXPECT_LT(dot(car->object().forward(), heading), 0.9f);
}

// The player's own input, as keys arrive from the window: W walks away from the
// camera, Space jumps, X folds the robot into its car shape.
TEST_F(TestLevel, KeysDriveTheHeroThroughThePlayersControls) {
    setControls(nullptr);
    SceneObject* hero = h.engine().findWithTag("Player");
    auto* ctl = hero->get<HeroController>();
    h.seconds(1);
    Vec3 start = hero->position();
    Vec3 away = hero->position() - h.engine().find("Camera")->position();
    // Only the direction along the ground counts; the camera's height would tilt the vector and
    // lower the dot product.
    away.y = 0;
    input().push(InputEvent::keyDown(Key::W));
    h.seconds(1);
    Vec3 moved = hero->position() - start;
    EXPECT_GT(moved.length(), 3.0f);
    EXPECT_GT(dot(moved.normalized(), away.normalized()), 0.9f);
    input().push(InputEvent::keyUp(Key::W));
    int jumps = 0;
    auto jumped = ctl->onJumped.add([&] { ++jumps; });
    input().push(InputEvent::keyDown(Key::Space));
    // The key is down for three frames but must give one jump, not one per frame.
    h.frames(3);
    input().push(InputEvent::keyUp(Key::Space));
    EXPECT_EQ(jumps, 1);
    h.seconds(2);
    input().push(InputEvent::keyDown(Key::X));
    h.frames(2);
    input().push(InputEvent::keyUp(Key::X));
    h.seconds(1);
    EXPECT_TRUE(ctl->specialMove);
    EXPECT_EQ(hero->get<Animator>()->currentState(), "Car");
}

}  // namespace
}  // namespace mecha::test
