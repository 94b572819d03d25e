// The hero: jumping and landing, moving relative to the camera, sprint
// stamina, and the death event.
#include "platform/GameplayFixture.h"

namespace mecha::test {
namespace {

class Hero : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        ground(400);
        h = hero({0, 0.05f, 0});
        steps(20);  // settle on the ground
    }
    HeroController* h = nullptr;
};

TEST_F(Hero, JumpLeavesTheGroundAndLands) {
    ASSERT_TRUE(h->grounded());
    int jumps = 0, landings = 0;
    auto jumped = h->onJumped.add([&] { ++jumps; });
    auto landed = h->onLanded.add([&](float) { ++landings; });
    pad.hold(Control::Jump);
    steps(1);
    pad.hold(Control::Jump, false);
    steps(1);
    EXPECT_FALSE(h->grounded());
    EXPECT_GT(h->velocity().y, 4.0f);
    float peak = 0;
    int airborne = 0;
    while (!h->grounded() && airborne < 200) {
        steps(1);
        ++airborne;
        peak = std::max(peak, h->object().position().y);
    }
    EXPECT_TRUE(h->grounded());
    EXPECT_NEAR(peak, 6.0f * 6.0f / (2 * 9.81f), 0.2f);        // v²/2g
    EXPECT_NEAR(airborne * 0.02f, 2 * 6.0f / 9.81f, 0.15f);     // 2v/g
    EXPECT_NEAR(h->object().position().y, 0, 0.05f);
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(landings, 1);
    // Again from the ground; a press in the air does nothing.
    pad.hold(Control::Jump);
    steps(1);
    pad.hold(Control::Jump, false);
    steps(15);
    EXPECT_EQ(jumps, 2);
    pad.hold(Control::Jump);
    steps(1);
    EXPECT_EQ(jumps, 2);
}

TEST_F(Hero, MovesRelativeToTheCameraHeading) {
    SceneObject* cam = engine->create("Camera");
    cam->setLocalRotation(Quat::euler(20, 90, 0));  // looking down toward +x
    h->camera = cam->ref();
    pad.setMove({0, 1});
    steps(50);
    Vec3 p = h->object().position();
    EXPECT_NEAR(p.x, 4.0f, 0.2f);  // one second at walking speed
    EXPECT_NEAR(p.z, 0, 0.05f);
    EXPECT_GT(dot(h->object().forward(), {1, 0, 0}), 0.99f);
}

TEST_F(Hero, SprintDrainsStaminaThenItRecoversAfterTheDelay) {
    pad.setMove({0, 1});
    pad.hold(Control::Sprint);
    steps(50);
    EXPECT_TRUE(h->sprinting());
    EXPECT_NEAR(h->stamina, 100 - 25, 1.0f);
    EXPECT_NEAR(h->velocity().z, 8, 0.1f);
    steps(160);  // runs dry after four seconds, then walks though the button is held
    EXPECT_EQ(h->stamina, 0);
    EXPECT_FALSE(h->sprinting());
    EXPECT_NEAR(h->velocity().z, 4, 0.1f);
    pad.hold(Control::Sprint, false);
    steps(30);  // 4.8 s: still inside the second of delay after running dry
    EXPECT_EQ(h->stamina, 0);
    steps(60);  // 6 s: one second of recovery at 20 points per second
    EXPECT_NEAR(h->stamina, 20, 1.0f);
}

TEST_F(Hero, DeathEventPassesTheHeroObjectOnce) {
    std::vector<SceneObject*> own, any;
    auto ownSub = h->onDeath.add([&](SceneObject& o) { own.push_back(&o); });
    auto anySub = HeroController::heroDied().add([&](SceneObject& o) { any.push_back(&o); });
    h->takeDamage(60);
    steps(5);
    EXPECT_TRUE(own.empty());
    h->takeDamage(60);
    EXPECT_EQ(h->health, 0);
    steps(1);  // found by the next physics step's health check
    EXPECT_TRUE(h->dead());
    h->takeDamage(10);
    steps(10);
    EXPECT_EQ(own, std::vector<SceneObject*>{&h->object()});
    EXPECT_EQ(any, std::vector<SceneObject*>{&h->object()});
    anySub.cancel();
    // The dead do not walk.
    pad.setMove({0, 1});
    Vec3 at = h->object().position();
    steps(20);
    EXPECT_LT(distance(at, h->object().position()), 0.05f);
}

TEST_F(Hero, HealthComesBackAfterTheRecoveryDelay) {
    h->recoveryRate = 10;
    h->recoveryDelay = 2;
    h->takeDamage(50);
    steps(90);  // 1.8 s
    EXPECT_EQ(h->health, 50);
    steps(60);  // 3 s: one second of recovery after the delay
    EXPECT_NEAR(h->health, 60, 0.5f);
}

}  // namespace
}  // namespace mecha::test

namespace mecha::test {
namespace {

TEST_F(Hero, CrouchShrinksTheCapsuleAndStandsUpOnlyWhereThereIsRoom) {
    box("Overhang", {0, 1.75f, 6}, {6, 0.5f, 4});  // underside at 1.5 m, z from 4 to 8
    auto* cap = h->object().get<CapsuleCollider>();
    pad.hold(Control::Crouch);
    steps(2);
    EXPECT_TRUE(h->crouching());
    EXPECT_EQ(cap->height, 1.0f);
    pad.setMove({0, 1});
    steps(150);  // three metres at crouching speed: under the overhang
    EXPECT_NEAR(h->object().position().z, 6, 0.3f);
    pad.setMove({});
    pad.hold(Control::Crouch, false);
    steps(5);
    EXPECT_TRUE(h->crouching());  // no room to stand
    pad.setMove({0, 1});
    steps(60);
    EXPECT_FALSE(h->crouching());
    EXPECT_EQ(cap->height, 1.8f);
    EXPECT_GT(h->velocity().z, 3.9f);  // walking again, at walking speed
}

TEST_F(Hero, CustomMovementLeavesTheBodyToGameCodeAndTheCapsuleGoesBack) {
    auto* cap = h->object().get<CapsuleCollider>();
    const float radius = cap->radius, height = cap->height, centre = cap->center.y;
    h->setMoveMode(HeroController::MoveMode::Custom);
    Rigidbody* body = h->object().get<Rigidbody>();
    body->setUseGravity(false);
    body->setVelocity({0, 2, 0});
    pad.setMove({1, 0});
    steps(50);
    // Game code's velocity stands: no walking speed, no jump, no crouch; the
    // hero still turns toward the stick.
    EXPECT_NEAR(h->velocity().y, 2, 0.05f);
    EXPECT_NEAR(h->velocity().x, 0, 0.05f);
    EXPECT_GT(dot(h->object().forward(), Vec3{1, 0, 0}), 0.95f);
    pad.hold(Control::Crouch);
    pad.hold(Control::Jump);
    steps(5);
    EXPECT_FALSE(h->crouching());
    pad.releaseAll();
    h->setCapsuleShape(0.5f, 0.5f);
    EXPECT_EQ(cap->height, 1.0f) << "a capsule is never shorter than its width";
    h->restoreCapsule();
    EXPECT_EQ(cap->radius, radius);
    EXPECT_EQ(cap->height, height);
    EXPECT_EQ(cap->center.y, centre);
    h->setMoveMode(HeroController::MoveMode::Walk);
    body->setUseGravity(true);
    steps(200);
    EXPECT_TRUE(h->grounded());
}

}  // namespace
}  // namespace mecha::test
