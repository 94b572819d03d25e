// Robot ⇄ car on the real level scene: the fold's timing and the buttons
// through it, the poses after each transformation, the cameras and controls
// handed over, the joystick images, the pause, and the car form driving.
#include <gtest/gtest.h>

#include "support/LevelScene.h"
#include "hero/transform_control.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/character/CarController.h"
#include "hero/HeroCharacter.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Widgets.h"
#include "scenes/ScenePaths.h"

namespace mecha::test {
namespace {

using paths::MainScene::kCarButton;
using paths::MainScene::kRobotButton;

// True means all three images are drawn; false means at least one is off. The flag is read from
// the Image and not from the object, because the objects are expected to stay active throughout.
bool joysticksOn(LevelInPlay& l) {
    bool on = true;
    for (const char* path : {"/Canvas/Controls/Sticks/MoveStick/Knob", paths::MainScene::kMoveStick,
                             paths::MainScene::kAttackButton}) {
        SceneObject* o = l.find(path);
        EXPECT_TRUE(o && o->activeSelf()) << path << ": the objects themselves stay active";
        on = on && o->get<ui::Image>()->enabled();
    }
    return on;
}

// With unit forward vectors the result is the cosine of the angle between them: 1 for the same
// heading, 0 at right angles. The 0.98 asked for below allows about 11 degrees.
float facingDot(const SceneObject* a, const SceneObject* b) { return dot(a->forward(), b->forward()); }

// Robot -1 stands for no stored choice. No time is run after the level is built, so the anchor has
// to be found already by the time LevelInPlay hands the level over.
TEST(HeroTransform, NoStoredRobotMeansTheFirstRobotAndItsCar) {
    LevelInPlay l(/*level=*/2, /*robot=*/-1);
    auto* tc = l.find("/Canvas")->get<transform_control>();
    EXPECT_EQ(tc->hero.get(), l.find("/Players/Blaze"));
    EXPECT_EQ(tc->car.get(), l.find("/Cars/BlazeCar"));
    EXPECT_TRUE(tc->hero_car_position.get()) << "the anchor tagged car_position is found 0.1 s after start";
}

TEST(HeroTransform, FoldHidesBothButtonsForASecondThenTheCarStandsAtTheAnchor) {
    for (int robot = 0; robot < 3; ++robot) {
        LevelInPlay l(2, robot);
        l->seconds(1.0);  // the robot has landed at its start point
        auto* tc = l.find("/Canvas")->get<transform_control>();
        SceneObject* hero = tc->hero.get();
        SceneObject* car = tc->car.get();
        ASSERT_TRUE(l.active(kCarButton));
        EXPECT_TRUE(joysticksOn(l));

        ASSERT_TRUE(l->tap(kCarButton));
        EXPECT_EQ(tc->anim.get()->currentState(), "transform_down");
        l->seconds(0.5);
        EXPECT_FALSE(l.active(kCarButton)) << robot;
        EXPECT_FALSE(l.active(kRobotButton)) << robot;
        EXPECT_FALSE(l->tap(kRobotButton)) << "no transformation can start during the fold";
        EXPECT_TRUE(hero->activeInHierarchy()) << "the robot stays shown while it folds";
        EXPECT_TRUE(l.active(paths::MainScene::kHeroCamera));
        EXPECT_FALSE(joysticksOn(l));
        // Where the car will stand, as the anchor is now (the robot does not move while folding).
        const Vec3 anchorPos = tc->hero_car_position.get()->position();
        const Quat anchorRot = tc->hero_car_position.get()->rotation();
        // Taken halfway through, while the robot's camera is still the active one; the car's
        // camera is compared with this after the switch.
        const Vec3 heroCamPos = l.find(paths::MainScene::kHeroCamera)->position();
        // 0.5 s and 0.52 s make 1.02 s run since the tap, just past the one second the fold takes,
        // so the checks see the swap moments after it happened.
        l->seconds(0.52);

        EXPECT_TRUE(l.active(kRobotButton)) << robot;
        EXPECT_FALSE(l.active(kCarButton));
        EXPECT_TRUE(car->activeInHierarchy());
        EXPECT_FALSE(hero->activeSelf());
        EXPECT_EQ(hero->position(), Vec3{}) << "the hidden robot rests at the origin";
        EXPECT_LT(distance(car->position(), anchorPos), 0.3f) << robot;
        EXPECT_GT(dot(car->rotation().rotate({0, 0, 1}), anchorRot.rotate({0, 0, 1})), 0.99f);
        EXPECT_FALSE(l.active(paths::MainScene::kHeroCamera));
        EXPECT_TRUE(l.active("/CarCamera"));
        EXPECT_LT(distance(l.find("/CarCamera")->position(), heroCamPos), 1.0f)
            << "the car's camera starts where the robot's was";
        EXPECT_TRUE(l.active("/Canvas/Controls/CarControls"));
        EXPECT_FALSE(l.active("/Canvas/Controls/RobotControls"));
        EXPECT_FALSE(joysticksOn(l));
    }
}

// The car form's engine: it starts when the car comes out of the fold, revs up
// with the speed, falls quiet on pause and stops when the robot unfolds.
TEST(HeroTransform, TheCarsEngineRevsWithItsSpeedAndStopsWithTheFold) {
    LevelInPlay l(2, 1);
    l->seconds(1.0);
    const audio::Clip* engine = audio::findClip("engine");
    // Counts the voices of this one clip, so other sounds in the level do not disturb the numbers.
    auto engines = [&] { return audio::Mixer::current().voicesOf(engine); };
    EXPECT_EQ(engines(), 0) << "no engine while on foot";
    auto* tc = l.find("/Canvas")->get<transform_control>();
    ASSERT_TRUE(l->tap(kCarButton));
    l->seconds(1.1);
    SceneObject* car = tc->car.get();
    auto* sound = car->get<AudioSource>();
    EXPECT_EQ(engines(), 1);
    // Read before the accelerator goes down; the later check compares with this and not with a
    // fixed number, so it holds for whatever pitch the engine idles at.
    const float idle = sound->pitch;
    input().setVirtualButton("Accelerate", true);
    l->seconds(2.0);
    EXPECT_GT(sound->pitch, idle + 0.3f) << "the revs rise with the speed";
    input().setVirtualButton("Accelerate", false);
    ASSERT_TRUE(l->tap(paths::MainScene::kPauseButton));
    l->frames(2);
    EXPECT_EQ(sound->volume, 0.0f) << "quiet under the pause panel";
    ASSERT_TRUE(l->tap(paths::MainScene::kResume));
    l->frames(2);
    EXPECT_GT(sound->volume, 0.0f);
    ASSERT_TRUE(l->tap(kRobotButton));
    l->frames(1);
    EXPECT_EQ(engines(), 0) << "the engine stops with the fold";
}

// Unlike the fold, the unfold swaps the two forms at once: everything from the robot's position to
// the joysticks is checked straight after the tap, with no time run in between. Only the
// transform_up animation goes on, and a second later it has given way to Idle.
TEST(HeroTransform, UnfoldPutsTheRobotWhereTheCarStoppedFacingItsWay) {
    LevelInPlay l(2, 1);
    l->seconds(1.0);
    auto* tc = l.find("/Canvas")->get<transform_control>();
    ASSERT_TRUE(l->tap(kCarButton));
    l->seconds(1.1);
    // Drive a little and turn, so the car stands somewhere new.
    input().setVirtualButton("Accelerate", true);
    input().setVirtualAxis("Horizontal", 0.6f);
    l->seconds(1.5);
    input().setVirtualButton("Accelerate", false);
    input().setVirtualAxis("Horizontal", 0);
    SceneObject* car = tc->car.get();
    EXPECT_GT(car->get<CarController>()->speed(), 2.0f) << "the accelerator drives the car form";
    l->frames(1);
    // Read after one more frame without throttle, so that it is the camera's last place before the
    // tap; the robot's camera must start within 1 unit of it.
    const Vec3 carCamPos = l.find("/CarCamera")->position();

    ASSERT_TRUE(l->tap(kRobotButton));
    SceneObject* hero = tc->hero.get();
    EXPECT_TRUE(hero->activeInHierarchy());
    EXPECT_FALSE(car->activeSelf()) << "the car is hidden where it stopped";
    EXPECT_LT(distance(hero->position(), car->position()), 0.3f);
    EXPECT_GT(facingDot(hero, car), 0.98f);
    EXPECT_EQ(tc->anim.get()->currentState(), "transform_up");
    EXPECT_TRUE(l.active(kCarButton));
    EXPECT_FALSE(l.active(kRobotButton));
    EXPECT_TRUE(l.active(paths::MainScene::kHeroCamera));
    EXPECT_FALSE(l.active("/CarCamera"));
    EXPECT_LT(distance(l.find(paths::MainScene::kHeroCamera)->position(), carCamPos), 1.0f);
    EXPECT_TRUE(l.active("/Canvas/Controls/RobotControls"));
    EXPECT_FALSE(l.active("/Canvas/Controls/CarControls"));
    EXPECT_TRUE(joysticksOn(l));
    l->seconds(1.0);
    EXPECT_EQ(tc->anim.get()->currentState(), "Idle") << "the unfold hands over to standing";
}

// From the first frame after the unfold the robot stands on the road with
// the ground's buttons: no fly toggle, the to-car and power buttons
// pressable, not a robot hanging over the road for a few frames.
TEST(HeroTransform, TheUnfoldedRobotStandsOnTheGroundWithTheGroundsButtonsAtOnce) {
    LevelInPlay l(2, 0);
    l->seconds(1.0);
    auto* tc = l.find("/Canvas")->get<transform_control>();
    ASSERT_TRUE(l->tap(kCarButton));
    l->seconds(1.1);
    input().setVirtualButton("Accelerate", true);
    l->seconds(1.0);
    input().setVirtualButton("Accelerate", false);
    l->seconds(1.0);
    ASSERT_TRUE(l->tap(kRobotButton));
    auto* hero = tc->hero.get()->get<HeroCharacter>();
    // The two lambdas read different flags: the fly toggle is judged by whether its image is
    // drawn, the other buttons by whether they can be pressed.
    auto image = [&](const char* path) { return l.find(path)->get<ui::Image>()->enabled(); };
    auto pressable = [&](const char* path) { return l.find(path)->get<ui::Button>()->interactable; };
    // The state is checked after each of the first 12 frames, since a robot hanging above the road
    // for a few frames could have landed by the time a single later check ran.
    for (int frame = 0; frame < 12; ++frame) {
        l->frames(1);
        SCOPED_TRACE(frame);
        const Vec3 at = hero->object().position();
        RaycastHit ground;
        // The ray starts 2 above the robot's position and is 6 long, so it finds the road down to
        // 4 below that position.
        ASSERT_TRUE(PhysicsWorld::current()->raycast(at + Vec3{0, 2, 0}, {0, -1, 0}, 6, &ground, &hero->object()));
        EXPECT_LT(at.y - ground.point.y, 0.08f) << "on the road";
        EXPECT_TRUE(hero->grounded());
        EXPECT_FALSE(image("/Canvas/Controls/RobotControls/FlyButton"));
        EXPECT_TRUE(pressable(kCarButton));
        EXPECT_TRUE(pressable("/Canvas/Controls/RobotControls/Power2"));
        EXPECT_TRUE(l.active("/Canvas/Controls/RobotControls/GroundControls"));
    }
}

TEST(HeroTransform, ARobotUnfoldedFromATiltedCarStandsUpright) {
    // The car stopped tilted: against a kerb, up on a crate, rolled by a crash.
    struct Case {
        const char* what;
        Vec3 euler;  // degrees
    } cases[] = {{"rolled onto its side", {0, 30, 80}}, {"nose on a kerb", {-25, 200, 0}},
                 {"crashed both ways", {35, -70, 50}}, {"standing on its nose", {90, 40, 0}}};
    for (const Case& c : cases) {
        LevelInPlay l(2, 0);
        l->seconds(1.0);
        auto* tc = l.find("/Canvas")->get<transform_control>();
        ASSERT_TRUE(l->tap(kCarButton));
        l->seconds(1.1);
        SceneObject* car = tc->car.get();
        car->setRotation(Quat::euler(c.euler.x, c.euler.y, c.euler.z));
        // The heading to expect is the car's forward laid flat. For the car on its nose, pitched
        // by 90 degrees, forward is vertical and the flattened vector has almost no length, so
        // normalizing it would give no usable direction. The cross product of the car's right side
        // and world up is level by construction and stands in for it.
        Vec3 heading = car->forward();
        heading.y = 0;
        if (heading.length() < 0.05f) heading = cross(car->right(), Vec3{0, 1, 0});
        heading = heading.normalized();
        ASSERT_TRUE(l->tap(kRobotButton));
        SceneObject* hero = tc->hero.get();
        // The y of the rotated up axis is the cosine of the tilt, so 0.999 allows under 3 degrees.
        EXPECT_GT(hero->rotation().rotate({0, 1, 0}).y, 0.999f) << c.what;
        EXPECT_GT(dot(hero->forward(), heading), 0.99f) << c.what << ": it keeps the car's heading";
        l->seconds(3.0);
        // Checked again after 3 s, in which a robot set upright only at the moment of the unfold
        // could have tipped over.
        EXPECT_GT(hero->rotation().rotate({0, 1, 0}).y, 0.999f) << c.what;
        EXPECT_EQ(tc->anim.get()->currentState(), "Idle") << c.what;
    }
}

TEST(HeroTransform, KeyboardDrivesTheCar) {
    LevelInPlay l(2, 0);
    l->seconds(1.0);
    ASSERT_TRUE(l->tap(kCarButton));
    l->seconds(1.1);
    auto* car = l.find("/Cars/BlazeCar")->get<CarController>();
    input().push(InputEvent::keyDown(Key::W));
    l->seconds(1.5);
    input().push(InputEvent::keyUp(Key::W));
    l->frames(1);
    EXPECT_GT(car->speed(), 3.0f);
}

TEST(HeroTransform, PauseDuringTheFoldHoldsTheCarBack) {
    LevelInPlay l(2, 0);
    l->seconds(1.0);
    ASSERT_TRUE(l->tap(kCarButton));
    l->seconds(0.5);
    ASSERT_TRUE(l->tap(paths::MainScene::kPauseButton));
    // This runs real time, not game time: 3 s would be plenty for the half second the fold has
    // left if the pause did not hold it.
    l->realSeconds(3.0);
    EXPECT_FALSE(l.active(kRobotButton)) << "paused: the fold has practically stopped";
    EXPECT_FALSE(l.find("/Cars/BlazeCar")->activeSelf());
    ASSERT_TRUE(l->tap(paths::MainScene::kResume));
    // With the 0.5 s before the pause this makes 1.1 s of game time, past the one-second fold, so
    // the fold has to go on from where it was held and not start again.
    l->seconds(0.6);
    EXPECT_TRUE(l.find("/Cars/BlazeCar")->activeSelf());
}

}  // namespace
}  // namespace mecha::test
