// Flight on the real level scene: take-off and its stamina rule, the drain,
// hovering on empty stamina, the climb rate, landing, and the on-screen
// buttons that follow the robot's state every physics step.
#include <gtest/gtest.h>

#include "support/LevelScene.h"
#include "hero/HeroCharacter.h"
#include "level/LevelController.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Widgets.h"
#include "scenes/ScenePaths.h"

namespace mecha::test {
namespace {

constexpr const char* kRC = "/Canvas/Controls/RobotControls";

struct Flight : LevelInPlay {
    HeroCharacter* hero = nullptr;
    explicit Flight(int level = 2) : LevelInPlay(level, 0) {
        h.seconds(1.0);  // landed at the start point
        hero = find("/Players/Blaze")->get<HeroCharacter>();
    }
    void press(Key k) { h.press(k); }
    void hold(Key k, bool down) { input().push(down ? InputEvent::keyDown(k) : InputEvent::keyUp(k)); }
    // Jump, wait for the fall pose to settle, press the fly toggle.
    void jumpAndFly() {
        press(Key::Space);
        h.seconds(0.3);
        press(Key::X);
    }
    float vy() const { return hero->velocity().y; }
    bool image(const std::string& name) const {
        std::string path = kRC;  // built in place: GCC 12 misreads the temporaries of kRC + "/" + name
        path += '/';
        path += name;
        return find(path)->get<ui::Image>()->enabled();
    }
    bool pressable(const std::string& path) const { return find(path)->get<ui::Button>()->interactable; }
};

TEST(HeroFlight, TheToggleOnTheGroundDoesNothingAfterAJumpItFlies) {
    Flight f;
    ASSERT_TRUE(f.hero->grounded());
    f.press(Key::X);
    EXPECT_FALSE(f.hero->isFlying);
    f.jumpAndFly();
    EXPECT_TRUE(f.hero->isFlying);
    EXPECT_FALSE(f.hero->body()->useGravity);
    EXPECT_TRUE(f.hero->animator()->getBool("IsFlying"));
    f->seconds(0.5);
    EXPECT_EQ(f.hero->animator()->currentState(), "Fly");
    // The toggle again ends the flight at once, in the air.
    f.press(Key::X);
    EXPECT_FALSE(f.hero->isFlying);
    EXPECT_TRUE(f.hero->body()->useGravity);
}

// On a pad X is both the fly toggle and the blow: in the air it takes off
// (the first press, not a blow whose cross-fade refuses the take-off) and
// lands again; on the ground it strikes.
TEST(HeroFlight, OnAPadXInTheAirTakesOffAndLandsOnTheGroundItStrikes) {
    Flight f;
    int blows = 0;
    auto counting = f.hero->onAttack.add([&] { ++blows; });
    f->press(PadButton::A);
    f->seconds(0.3);
    ASSERT_FALSE(f.hero->grounded());
    f->press(PadButton::X);
    EXPECT_TRUE(f.hero->isFlying) << "the first X in the air";
    EXPECT_EQ(blows, 0);
    f->seconds(0.5);
    f->press(PadButton::X);
    EXPECT_FALSE(f.hero->isFlying);
    EXPECT_EQ(blows, 0);
    f->seconds(3);
    ASSERT_TRUE(f.hero->grounded());
    f->press(PadButton::X);
    EXPECT_EQ(blows, 1) << "on the ground X strikes";
    EXPECT_FALSE(f.hero->isFlying);
}

TEST(HeroFlight, TakeOffNeedsMoreThanTheMoveDrainInStamina) {
    for (float stamina : {10.0f, 10.5f}) {
        Flight f;
        f.press(Key::Space);
        f->seconds(0.3);
        f.hero->stamina = stamina;
        f.hero->delayStaminaRecovery(1);  // exactly this much when the toggle is read
        f.press(Key::X);
        EXPECT_EQ(f.hero->isFlying, stamina > 10.0f) << stamina;
    }
}

TEST(HeroFlight, HoveringIsFreeMovingCostsTenASecondAndNothingComesBackMeanwhile) {
    Flight f;
    f.jumpAndFly();
    ASSERT_TRUE(f.hero->isFlying);
    f->seconds(0.3);
    const float start = f.hero->stamina;
    f->seconds(1.0);
    EXPECT_NEAR(f.hero->stamina, start, 0.01f) << "hovering with the default idle drain of 0";
    input().setVirtualAxis("Vertical", 1);
    f->seconds(1.0);
    input().setVirtualAxis("Vertical", 0);
    f->frames(1);
    EXPECT_NEAR(f.hero->stamina, start - 10, 0.5f);
    EXPECT_GT(Vec3(f.hero->velocity().x, 0, f.hero->velocity().z).length(), 8.0f) << "the stick steers the flight";
}

TEST(HeroFlight, EmptyStaminaHoversUntilTheStickOrAVerticalButtonMoves) {
    Flight f;
    f.jumpAndFly();
    ASSERT_TRUE(f.hero->isFlying);
    f.hero->stamina = 0;
    f->seconds(0.5);
    EXPECT_TRUE(f.hero->isFlying) << "idle drain 0: it stays up on empty";
    input().setVirtualAxis("Vertical", 1);
    f->frames(1);
    input().setVirtualAxis("Vertical", 0);
    EXPECT_FALSE(f.hero->isFlying);
}

TEST(HeroFlight, HoldingUpSettlesNearTenASecondBothClimbAndReleasingHovers) {
    Flight f;
    f.jumpAndFly();
    f.hold(Key::Space, true);
    f->seconds(2.0);
    EXPECT_NEAR(f.vy(), 10, 0.8f);
    f.hold(Key::LeftShift, true);
    f->seconds(0.5);
    EXPECT_NEAR(f.vy(), 10, 0.8f) << "up wins when both are held";
    f.hold(Key::Space, false);
    f.hold(Key::LeftShift, false);
    f->seconds(2.0);
    EXPECT_NEAR(f.vy(), 0, 0.3f);
    EXPECT_TRUE(f.hero->isFlying);
}

TEST(HeroFlight, DescendingToTheGroundLandsAndTheCapsuleComesBack) {
    Flight f;
    const float height = f.hero->capsule()->height;
    f.jumpAndFly();
    EXPECT_FLOAT_EQ(f.hero->capsule()->radius, 0.5f);
    f.hold(Key::LeftShift, true);
    f->seconds(3.0);
    f.hold(Key::LeftShift, false);
    f->frames(2);
    EXPECT_FALSE(f.hero->isFlying);
    EXPECT_TRUE(f.hero->grounded());
    EXPECT_FLOAT_EQ(f.hero->capsule()->height, height);
}

TEST(HeroFlight, ButtonsFollowTheGroundTheAirAndFlight) {
    Flight f(1);  // an odd level: the power-1 button is the one shown
    const char* car = paths::MainScene::kCarButton;
    EXPECT_FALSE(f.image("FlyButton"));
    EXPECT_FALSE(f.image("FlyUp"));
    EXPECT_TRUE(f.active(std::string(kRC) + "/GroundControls"));
    EXPECT_TRUE(f.pressable(car));
    f.press(Key::Space);
    f->seconds(0.1);
    EXPECT_TRUE(f.image("FlyButton")) << "in the air the fly toggle is offered";
    EXPECT_FALSE(f.image("FlyUp"));
    EXPECT_FALSE(f.active(std::string(kRC) + "/GroundControls"));
    EXPECT_FALSE(f.pressable(car));
    EXPECT_FALSE(f->tap(car)) << "the to-car button cannot be pressed off the ground";
    f->seconds(0.2);
    f.press(Key::X);
    f->frames(2);
    EXPECT_FALSE(f.image("FlyButton"));
    EXPECT_TRUE(f.image("FlyUp"));
    EXPECT_TRUE(f.image("FlyDown"));
    EXPECT_TRUE(f.find(std::string(kRC) + "/FlyButton")->activeSelf()) << "the fly buttons stay active objects";
    // The on-screen up button climbs as the key does.
    input().setVirtualButton("FlyUp", true);
    f->seconds(1.0);
    EXPECT_GT(f.vy(), 5);
    input().setVirtualButton("FlyUp", false);
    // Landing: the ground's state again.
    f.press(Key::X);
    f->seconds(3.0);
    EXPECT_TRUE(f.hero->grounded());
    EXPECT_FALSE(f.image("FlyUp"));
    EXPECT_TRUE(f.pressable(car));
    EXPECT_TRUE(f.active(std::string(kRC) + "/GroundControls"));
}

TEST(HeroFlight, AfterTheMissionTheGroundControlsStayHiddenOnLanding) {
    Flight f;
    f.press(Key::Space);
    f->seconds(0.1);
    EXPECT_FALSE(f.active(std::string(kRC) + "/GroundControls"));
    LevelController::Mission = true;
    f->seconds(2.0);
    EXPECT_TRUE(f.hero->grounded());
    EXPECT_FALSE(f.active(std::string(kRC) + "/GroundControls"));
}

}  // namespace
}  // namespace mecha::test
