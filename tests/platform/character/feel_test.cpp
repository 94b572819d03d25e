// How the hero and the car answer the stick, in numbers a player feels: the
// robot at full speed within 0.15 s and facing the stick within 0.2 s, jumps
// and landings that keep the stick's direction, a car that rolls over 0.3 m
// kerbs and slides along walls; and what a blow feels like: the enemy's
// flash, the camera's shake, the dropped coin's pop, a crashed car's debris.
#include "platform/GameplayFixture.h"

#include <cmath>

#include "platform/anim/Debris.h"
#include "platform/anim/PopIn.h"
#include "platform/audio/Mixer.h"
#include "platform/character/CarController.h"
#include "platform/render/RenderComponents.h"

namespace mecha::test {
namespace {

float horizontalSpeed(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
// Degrees between the horizontal velocity and the stick's direction.
float degreesOff(Vec3 v, Vec2 stick) {
    Vec3 a = Vec3{v.x, 0, v.z}.normalized(), b = Vec3{stick.x, 0, stick.y}.normalized();
    return std::acos(std::clamp(dot(a, b), -1.0f, 1.0f)) / kDegToRad;
}

class RobotFeel : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        ground(400);
        h = hero({0, 0.05f, 0});
        steps(20);
    }
    HeroController* h = nullptr;
};

TEST_F(RobotFeel, ReachesFullSpeedWithinFifteenHundredthsOfASecond) {
    for (bool sprint : {false, true}) {
        pad.setMove({0, 0});
        pad.hold(Control::Sprint, false);
        steps(20);
        pad.hold(Control::Sprint, sprint);
        pad.setMove({0, 1});
        steps(7);  // 0.14 s
        float want = sprint ? h->sprintSpeed : h->walkSpeed;
        EXPECT_GE(horizontalSpeed(h->velocity()), 0.98f * want) << (sprint ? "sprinting" : "walking");
    }
}

TEST_F(RobotFeel, TurnsToTheSticksDirectionWithinTwoTenthsOfASecond) {
    struct Case {
        Vec2 stick;
        const char* what;
    } cases[] = {{{0, -1}, "right round"}, {{1, 0}, "a quarter turn"}, {{-0.7071f, -0.7071f}, "back over the shoulder"}};
    for (const Case& c : cases) {
        pad.setMove({0, 1});
        steps(30);  // running forward, facing +z
        pad.setMove(c.stick);
        steps(10);  // 0.2 s
        Vec3 f = h->object().forward();
        EXPECT_LT(degreesOff(f, c.stick), 2.0f) << c.what;
        EXPECT_LT(degreesOff(h->velocity(), c.stick), 2.0f) << c.what;
    }
}

TEST_F(RobotFeel, JumpingAndLandingKeepTheSticksDirection) {
    Vec2 stick{0.6f, 0.8f};
    pad.setMove(stick);
    steps(20);
    pad.hold(Control::Jump);
    steps(1);
    pad.hold(Control::Jump, false);
    int airborne = 0;
    while (!h->grounded() && airborne < 200) {
        steps(1);
        ++airborne;
        EXPECT_LT(degreesOff(h->velocity(), stick), 1.0f) << "in the air, step " << airborne;
        EXPECT_GE(horizontalSpeed(h->velocity()), 0.98f * h->walkSpeed) << "in the air, step " << airborne;
    }
    ASSERT_TRUE(h->grounded());
    steps(1);
    EXPECT_LT(degreesOff(h->velocity(), stick), 1.0f) << "after landing";
    EXPECT_GE(horizontalSpeed(h->velocity()), 0.98f * h->walkSpeed) << "after landing";

    // A new direction in the air is taken within 0.2 s and kept on landing.
    pad.hold(Control::Jump);
    steps(1);
    pad.hold(Control::Jump, false);
    steps(3);
    Vec2 turn{-1, 0};
    pad.setMove(turn);
    steps(10);
    EXPECT_FALSE(h->grounded());
    EXPECT_LT(degreesOff(h->velocity(), turn), 5.0f) << "in the air after the turn";
    while (!h->grounded()) steps(1);
    steps(1);
    EXPECT_LT(degreesOff(h->velocity(), turn), 1.0f) << "landed after the turn";
}

class CarFeel : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        ground(400);
        SceneObject* o = engine->create("Car");
        o->setLocalPosition({0, 0.05f, 0});
        auto* rb = o->add<Rigidbody>();
        rb->mass = 1200;
        rb->friction = 0.1f;
        rb->drag = 0.05f;
        rb->angularDrag = 0.5f;
        auto* box = o->add<BoxCollider>();
        box->size = {1.9f, 1.2f, 4.2f};  // the level's sports car
        box->center = {0, 0.7f, 0};
        box->refreshShape();
        car = o->add<CarController>();
        car->driven = true;
        car->controlSource = &pad;
        steps(20);
    }
    CarController* car = nullptr;
};

class CarClimbs : public CarFeel, public ::testing::WithParamInterface<float> {};

TEST_P(CarClimbs, KerbsAndStepsUpToThreeTenthsOfAMetreWithoutStopping) {
    const float step = GetParam();
    box("Kerb", {0, step / 2, 50}, {40, step, 90});  // its near edge at z = 5; the bumper is 2.1 m ahead
    const float startY = car->object().position().y;
    pad.hold(Control::Accelerate);
    float approach = 0, slowest = 1e9f;
    for (int i = 0; i < 150; ++i) {  // 3 s
        steps(1);
        float z = car->object().position().z;
        if (z < 2.5f) approach = car->speed();
        else if (z < 9) slowest = std::min(slowest, car->speed());  // front wheels up to the rear ones
    }
    Vec3 p = car->object().position();
    EXPECT_GT(p.z, 12) << "it got stuck at z = " << p.z;
    EXPECT_NEAR(p.y - startY, step, 0.05f) << "on top; up " << car->object().up().y << " z " << p.z;
    EXPECT_GT(slowest, 0.95f * approach) << "it slowed on the kerb from " << approach;
}

INSTANTIATE_TEST_SUITE_P(Heights, CarClimbs, ::testing::Values(0.1f, 0.2f, 0.3f));

TEST_F(CarFeel, AStepTooHighIsAWall) {
    box("Ledge", {0, 0.25f, 50}, {40, 0.5f, 90});  // its near edge at z = 5
    const float startY = car->object().position().y;
    pad.hold(Control::Accelerate);
    steps(150);
    EXPECT_LT(car->object().position().z, 3.5f);
    EXPECT_NEAR(car->object().position().y, startY, 0.1f);
}

TEST_F(CarFeel, SlidesAlongAWallInsteadOfStickingToIt) {
    // A wall along the z axis at x = 6; the car drives at it 30 degrees off the wall.
    box("Wall", {6.5f, 1.5f, 50}, {1, 3, 140});
    car->object().setRotation(Quat::euler(0, 30, 0));
    pad.hold(Control::Accelerate);
    steps(150);  // 3 s: reaches the wall after about 1.5 s
    Vec3 p = car->object().position();
    Vec3 v = car->object().get<Rigidbody>()->velocity();
    EXPECT_LT(p.x, 6.0f - 0.9f);   // never through
    EXPECT_GT(v.z, 8.0f) << "sticks to the wall at z = " << p.z;
    EXPECT_GT(p.z, 25.0f);
}

}  // namespace
}  // namespace mecha::test

namespace mecha::test {
namespace {

class HitFeedback : public GameplayFixture {};

// A blow pressed while the last one cools down is kept and lands the moment
// it can; presses are kept one at a time, not counted up.
TEST_F(HitFeedback, ABlowPressedDuringTheCooldownLandsAsSoonAsItCan) {
    ground(100);
    HeroController* h = hero({0, 0.05f, 0});
    EnemyAI* e = enemy({0, 0, 1.2f});
    e->maxHealth = e->health = 1000;
    steps(20);
    auto tap = [&] {
        pad.hold(Control::Attack);
        steps(1);
        pad.hold(Control::Attack, false);
    };
    tap();
    const float one = 1000 - h->attackDamage;
    ASSERT_FLOAT_EQ(e->health, one);
    steps(9);   // 0.2 s into the 0.5 s cooldown
    tap();      // too early to land now...
    steps(2);
    tap();      // ...and a second press meanwhile
    EXPECT_FLOAT_EQ(e->health, one);
    int landedAt = -1;
    for (int i = 0; i < 40 && landedAt < 0; ++i) {
        steps(1);
        if (e->health < one) landedAt = 13 + i;
    }
    ASSERT_GE(landedAt, 0) << "the press was kept";
    EXPECT_NEAR(landedAt * Engine::kFixedDeltaTime, h->attackCooldown, 0.05f) << "as soon as the cooldown ends";
    steps(60);
    EXPECT_FLOAT_EQ(e->health, one - h->attackDamage) << "one blow for the presses of one cooldown";
}

TEST_F(HitFeedback, ABlowFlashesTheEnemyWhiteAndGivesTheCameraALittleShake) {
    ground(100);
    HeroController* h = hero({0, 0.05f, 0});
    EnemyAI* e = enemy({0, 0, 1.2f});
    e->maxHealth = e->health = 1000;
    SceneObject* body = engine->create("Body");
    body->setParent(&e->object());
    auto* mesh = body->add<MeshRenderer>();
    mesh->color = {0.8f, 0.1f, 0.1f, 1};
    SceneObject* cam = engine->create("Camera");
    auto* follow = cam->add<FollowCamera>();
    follow->target = h->object().ref();
    follow->followHeading = false;  // the blow turns the hero to the enemy: only the shake may move the camera
    follow->smoothing = 0;
    steps(20);
    Vec3 still = cam->position();

    const int voices = audio::Mixer::current().voices();
    pad.hold(Control::Attack);
    steps(1);
    pad.hold(Control::Attack, false);
    ASSERT_LT(e->health, 1000.0f) << "the blow landed";
    EXPECT_EQ(audio::Mixer::current().voices(), voices + 1) << "with its sound";
    EXPECT_EQ(mesh->color.r, 1.0f);
    EXPECT_EQ(mesh->color.g, 1.0f);
    EXPECT_GT(FollowCamera::shakeNow(), 0.0f);
    steps(1);
    float moved = (cam->position() - still).length();
    EXPECT_GT(moved, 0.001f);
    EXPECT_LT(moved, 0.2f) << "a little shake, not a jolt";

    steps(20);  // 0.33 s: over
    EXPECT_EQ(mesh->color.r, 0.8f);
    EXPECT_EQ(mesh->color.g, 0.1f);
    EXPECT_EQ(FollowCamera::shakeNow(), 0.0f);
    EXPECT_NEAR((cam->position() - still).length(), 0, 1e-3);
}

}  // namespace
}  // namespace mecha::test


namespace mecha::test {
namespace {

TEST_F(HitFeedback, ADroppedCoinPopsOutAndSettlesWhereItBelongs) {
    SceneObject* coin = engine->create("Coin");
    SceneObject* spin = engine->create("Spin");
    spin->setParent(coin);
    spin->setLocalPosition({0, 0.9f, 0});
    spin->setLocalScale({2, 2, 2});
    auto* pop = spin->add<PopIn>();
    runtime->frame(1.0f / 60);
    EXPECT_TRUE(pop->popping());
    EXPECT_LT(spin->localScale().x, 1.0f) << "it starts small";
    float tallest = 0, largest = 0;
    for (int i = 0; i < 30; ++i) {  // 0.5 s
        runtime->frame(1.0f / 60);
        tallest = std::max(tallest, spin->localPosition().y);
        largest = std::max(largest, spin->localScale().x);
    }
    EXPECT_NEAR(tallest, 0.9f + pop->hop, 0.05f);
    EXPECT_NEAR(largest, 2 * pop->overshoot, 0.05f);
    EXPECT_FALSE(pop->popping());
    EXPECT_EQ(spin->localScale().x, 2.0f);
    EXPECT_EQ(spin->localPosition().y, 0.9f);
}

}  // namespace
}  // namespace mecha::test


namespace mecha::test {
namespace {

TEST_F(HitFeedback, AThrownCarThatCrashesThrowsOutDebrisThatIsGoneAfterASecondOrSo) {
    ground(100);
    SceneObject* car = engine->create("ThrowCar");
    car->setLocalPosition({0, 0.5f, 0});
    auto* rb = car->add<Rigidbody>();
    rb->mass = 2.5f;
    auto* shape = car->add<BoxCollider>();
    shape->size = {1.8f, 1, 4};
    shape->center = {0, 0.5f, 0};
    shape->refreshShape();
    auto* debris = car->add<ImpactDebris>();
    auto count = [&] {
        int n = 0;
        for (SceneObject* o : engine->liveObjects()) n += o->name() == "Debris";
        return n;
    };
    steps(50);  // set down gently: no crash
    EXPECT_EQ(debris->bursts(), 0);
    EXPECT_EQ(count(), 0);

    // Thrown hard into a wall.
    box("Wall", {0, 2, 8}, {10, 4, 1});
    rb->setVelocity({0, 2, 20});
    for (int i = 0; i < 30 && debris->bursts() == 0; ++i) steps(1);
    EXPECT_EQ(debris->bursts(), 1);
    EXPECT_EQ(count(), debris->count);
    EXPECT_GE(audio::Mixer::current().voices(), 1) << "with its crash";
    steps(90);  // 1.8 s
    EXPECT_EQ(count(), 0);
}

}  // namespace
}  // namespace mecha::test
