// Car grab and throw on the real level scene: the pick-up button offered in a
// car's zone, the copy of the right kind lifted onto the fists and held there, the throw's
// force for two facings, the copy removed 10 s after the release, the zone's
// exit rule, and a thrown car hurting an enemy it lands on.
#include <gtest/gtest.h>

#include "support/LevelScene.h"
#include "hero/pick_script.h"
#include "platform/character/CharacterBase.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/input/Input.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"
#include "scenes/ScenePaths.h"

namespace mecha::test {
namespace {

using paths::MainScene::kPickButton;
using paths::MainScene::kThrowButton;
using paths::MainScene::kCarButton;
using paths::MainScene::kAttackButton;
// In level 2 the first pickable car is of kind 3 (the police car).
constexpr const char* kCar3 = "/Levels/Level2/PickCar1";

struct Grab : LevelInPlay {
    SceneObject* hero = nullptr;
    SceneObject* car = nullptr;
    explicit Grab(Quat facing = Quat::euler(0, 0, 0)) : LevelInPlay(2, 0) {
        h.seconds(1.0);
        hero = h.engine().findWithTag("Player");
        car = find(kCar3);
        // In front of the car, on the road, inside its zone.
        hero->setPosition(car->position() + car->forward() * 3.4f + Vec3{0, 0.05f, 0});
        hero->setRotation(facing);
        // The level's enemies well behind: a throw goes for an enemy ahead,
        // and one at the fists makes the spot a blow.
        for (SceneObject* e : find("/Levels/Level2/Enemies")->children())
            e->setPosition(hero->position() - hero->forward() * 40.0f);
        h.seconds(0.3);
    }
    // Shown with its image on: seen, and pressable.
    bool drawn(const char* path) const {
        SceneObject* o = find(path);
        auto* img = o ? o->get<ui::Image>() : nullptr;
        return o && o->activeInHierarchy() && img && img->enabled();
    }
    // A finger on a spot: by default the one the strike, the pick-up and the throw share.
    void tapTheSpot(const char* of = kAttackButton) {
        ui::ElementRect r;
        ASSERT_TRUE(ui::computeRect(*find(of), r));
        input().push(InputEvent::pointerDown(5, r.screenCenter()));
        input().push(InputEvent::pointerUp(5, r.screenCenter()));
        h.frames(1);
    }
    std::vector<SceneObject*> thrown() const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : h.engine().liveObjects())
            if (o->activeInHierarchy() && !o->destroying() && o->parent() == nullptr && o->name() == "ThrowPolice")
                out.push_back(o);
        return out;
    }
};

TEST(HeroGrab, TheThrowPushesAlongTheRobotsFacing) {
    EXPECT_EQ(pick_script::throwForce({0, 0, 1}), (Vec3{0, 160, 2000}));
    EXPECT_EQ(pick_script::throwForce({1, 0, 0}), (Vec3{2000, 160, 0}));
}

TEST(HeroGrab, NextToCarThreeTheButtonLiftsAndThrowsACopyOfCarThree) {
    Grab g;
    ASSERT_TRUE(g.active(kPickButton)) << "the robot stands in the car's zone";
    EXPECT_EQ(int(detection::current_car_No), 3);
    ASSERT_TRUE(g->tap(kPickButton));
    g->seconds(1.2);
    EXPECT_TRUE(g.thrown().empty()) << "the grab takes 1.25 s";
    EXPECT_TRUE(g.car->activeSelf());
    g->seconds(0.1);
    auto copies = g.thrown();
    ASSERT_EQ(copies.size(), 1u);
    SceneObject* copy = copies[0];
    EXPECT_FALSE(g.car->activeSelf()) << "the picked car is hidden";
    EXPECT_FALSE(g.active(kPickButton));
    SceneObject* lift = g->engine().findWithTag("generate_car");
    EXPECT_LT((copy->position() - lift->position()).length(), 0.3f) << "created at the lift point";
    g->seconds(0.3);
    EXPECT_TRUE(copy->get<Rigidbody>()->isKinematic) << "held over the head";
    const Vec3 held = copy->position();
    g->seconds(0.4);
    EXPECT_LT((copy->position() - held).length(), 0.01f) << "hanging still";
    g->seconds(0.5);  // released at 2.25 s
    EXPECT_FALSE(copy->get<Rigidbody>()->isKinematic);
    const Vec3 flown = copy->position() - held;
    EXPECT_GT(flown.z, 3.0f) << "thrown along the robot's facing (+z)";
    EXPECT_LT(std::abs(flown.x), 1.0f);
    g->seconds(9.0);
    EXPECT_EQ(g.thrown().size(), 1u);
    g->seconds(1.2);
    EXPECT_TRUE(g.thrown().empty()) << "removed 10 s after the release";
    EXPECT_FALSE(g.car->activeSelf()) << "the picked car stays hidden";
}

// From the press to the release the strike spot offers the throw (its own
// button) and the fold is not offered: a tap there lets go of the car, at
// once once it hangs over the head, or as soon as it does when tapped during
// the grab.
TEST(HeroGrab, WhileACarIsHeldTheSpotThrowsItAndNeverFoldsTheRobot) {
    struct Case {
        double tapAt;     // seconds after the press
        double thrownBy;  // the copy flies by then
    } cases[] = {{1.6, 1.65}, {0.5, 1.42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapAt);
        Grab g;
        ASSERT_TRUE(g.drawn(kPickButton));
        ASSERT_TRUE(g->tap(kPickButton));
        const double pressed = g->engine().time();
        g->frames(2);
        EXPECT_TRUE(g.drawn(kThrowButton));
        EXPECT_FALSE(g.drawn(kPickButton));
        EXPECT_FALSE(g.drawn(kAttackButton));
        EXPECT_FALSE(g.drawn(kCarButton)) << "no fold with a car over the head";
        g->seconds(c.tapAt - (g->engine().time() - pressed));
        EXPECT_TRUE(g.drawn(kThrowButton)) << "the car is still held";
        EXPECT_FALSE(g.drawn(kCarButton));
        g.tapTheSpot();
        g->seconds(c.thrownBy - (g->engine().time() - pressed));
        auto copies = g.thrown();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_FALSE(copies[0]->get<Rigidbody>()->isKinematic) << "let go";
        EXPECT_GT(copies[0]->get<Rigidbody>()->velocity().z, 5.0f) << "thrown along the robot's facing";
        EXPECT_TRUE(g.hero->activeInHierarchy()) << "still the robot";
        EXPECT_FALSE(g.active("/Canvas/Controls/CarControls"));
        g->seconds(0.2);
        EXPECT_FALSE(g.drawn(kThrowButton)) << "hands free again";
        EXPECT_TRUE(g.drawn(kAttackButton)) << "the spot is the blow's again";
        EXPECT_TRUE(g.drawn(kCarButton)) << "and the fold is offered again";
    }
}

// Held, the car rides on the raised fists: it turns with the robot and goes
// where the robot goes, and still flies off along the robot's new facing.
TEST(HeroGrab, AHeldCarFollowsTheFistsFacingTheRobotsWay) {
    Grab g(Quat::euler(0, 90, 0));
    ASSERT_TRUE(g->tap(kPickButton));
    g->seconds(1.3);
    auto copies = g.thrown();
    ASSERT_EQ(copies.size(), 1u);
    SceneObject* copy = copies[0];
    SceneObject* lift = g->engine().findWithTag("generate_car");
    EXPECT_GT(dot(copy->forward(), g.hero->forward()), 0.99f) << "made facing the robot's way";
    EXPECT_LT(lift->position().y - g.hero->position().y, 3.0f) << "at the fists, not a body-height over them";
    g->seconds(0.2);
    ASSERT_TRUE(copy->get<Rigidbody>()->isKinematic);
    g.hero->setPosition(g.hero->position() + Vec3{0, 0, 2});
    g.hero->setRotation(Quat::euler(0, 0, 0));
    g->seconds(0.2);
    EXPECT_LT((copy->position() - lift->position()).length(), 0.05f) << "follows the lift point";
    EXPECT_GT(dot(copy->forward(), Vec3{0, 0, 1}), 0.99f) << "turned with the robot";
    g->seconds(0.7);  // released at 2.25 s
    EXPECT_FALSE(copy->get<Rigidbody>()->isKinematic);
    EXPECT_GT(copy->get<Rigidbody>()->velocity().z, 5.0f) << "thrown along the robot's facing now (+z)";
}

// Just after a throw every button shown works: the to-car button folds at
// once, and a late tap on the throw's spot is a blow, never the fold nor a
// second car.
TEST(HeroGrab, JustAfterAThrowTheButtonsShownWorkAndALateTapIsABlow) {
    struct Case {
        const char* tap;  // the spot tapped 0.15 s after the car left
        bool folds;
    } cases[] = {{kAttackButton, false}, {kCarButton, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap);
        Grab g;
        ASSERT_TRUE(g->tap(kPickButton));
        const double pressed = g->engine().time();
        g->seconds(2.4 - (g->engine().time() - pressed));
        ASSERT_EQ(g.thrown().size(), 1u);
        ASSERT_TRUE(g.drawn(c.tap)) << "shown";
        g.tapTheSpot(c.tap);
        g->seconds(1.2);
        EXPECT_EQ(g.active("/Canvas/Controls/CarControls"), c.folds);
        EXPECT_EQ(g.hero->activeInHierarchy(), !c.folds);
        EXPECT_EQ(g.thrown().size(), 1u) << "no second car";
    }
}

// By a parked car both the lift and the fold are offered, on screen (four
// buttons at most: the lift is the strike spot's) and on the pad (LT, Y).
// With an enemy at the fists the spot is the blow again.
TEST(HeroGrab, BesideAParkedCarTheLiftAndTheFoldAreBothReachable) {
    struct Case {
        const char* how;
        bool lifts;  // else folds
    } cases[] = {{"tap lift", true}, {"tap car", false}, {"pad LT", true}, {"pad Y", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Grab g;
        ASSERT_TRUE(g.drawn(kPickButton));
        ASSERT_TRUE(g.drawn(kCarButton));
        EXPECT_FALSE(g.drawn(kAttackButton)) << "the lift has the strike's spot";
        const std::string how = c.how;
        if (how == "tap lift") ASSERT_TRUE(g->tap(kPickButton));
        if (how == "tap car") ASSERT_TRUE(g->tap(kCarButton));
        if (how == "pad LT") g->press(PadButton::LeftTrigger);
        if (how == "pad Y") g->press(PadButton::Y);
        g->seconds(1.5);
        EXPECT_EQ(g.thrown().size(), c.lifts ? 1u : 0u);
        EXPECT_EQ(g.active("/Canvas/Controls/CarControls"), !c.lifts);
    }
    Grab g;
    SceneObject* enemy = g.find("/Levels/Level2/Enemies/Enemy1");
    enemy->setPosition(g.hero->position() + g.hero->forward() * 2.0f);
    g->seconds(0.1);
    EXPECT_FALSE(g.drawn(kPickButton)) << "an enemy at the fists";
    EXPECT_TRUE(g.drawn(kAttackButton));
    EXPECT_TRUE(g.drawn(kCarButton));
}

// A thrown car goes for the nearest enemy in a cone ahead of the robot, as
// blows and the projectile do.
TEST(HeroGrab, AThrownCarGoesForTheNearestEnemyAhead) {
    Grab g;
    const Vec3 at = g.hero->position();
    SceneObject* target = g.find("/Levels/Level2/Enemies/Enemy1");
    target->setPosition(at + Vec3{6, 0, 9});  // about 34 degrees right of the facing (+z)
    ASSERT_TRUE(g->tap(kPickButton));
    g->seconds(2.3);
    auto copies = g.thrown();
    ASSERT_EQ(copies.size(), 1u);
    Vec3 v = copies[0]->get<Rigidbody>()->velocity();
    v.y = 0;
    Vec3 to = target->position() - copies[0]->position();
    to.y = 0;
    EXPECT_GT(dot(v.normalized(), to.normalized()), 0.97f);
}

TEST(HeroGrab, FacingEastThrowsEast) {
    Grab g(Quat::euler(0, 90, 0));
    ASSERT_TRUE(g->tap(kPickButton));
    g->seconds(2.3);
    auto copies = g.thrown();
    ASSERT_EQ(copies.size(), 1u);
    const Vec3 v = copies[0]->get<Rigidbody>()->velocity();
    EXPECT_GT(v.x, 8.0f);
    EXPECT_LT(std::abs(v.z), 1.5f);
}

TEST(HeroGrab, AfterSomethingLeavesTheZoneTheHeroInsideHasTheButtonAndWalkingAwayKeepsTheCar) {
    Grab g;
    ASSERT_TRUE(g.active(kPickButton));
    // A crate falls through the zone and out of it.
    SceneObject* crate = g->engine().create("Crate");
    crate->add<BoxCollider>()->isTrigger = true;
    crate->setPosition(g.car->position() + Vec3{0, 1, 0});
    g->frames(2);
    crate->setPosition(g.car->position() + Vec3{0, 30, 0});
    g->engine().frame(1.0f / 60);  // the step that sees it leave
    // The exit is heard in the physics step; the hero's stay in the next one shows it again.
    g->seconds(0.1);
    EXPECT_TRUE(g.active(kPickButton));
    // The hero walks away: the button goes, the car is remembered.
    g.hero->setPosition(g.hero->position() + g.car->forward() * 12.0f);
    g->seconds(0.2);
    EXPECT_FALSE(g.active(kPickButton));
    EXPECT_EQ(detection::current_car.get().get(), g.car);
    EXPECT_EQ(int(detection::current_car_No), 3);
}

TEST(HeroGrab, AThrownCarHurtsTheEnemyItLandsOn) {
    Grab g;
    SceneObject* enemy = g.find("/Levels/Level2/Enemies/Enemy1");
    auto* character = enemy->get<CharacterBase>();
    const float before = character->health;
    ASSERT_TRUE(g->tap(kPickButton));
    g->seconds(2.3);
    auto copies = g.thrown();
    ASSERT_EQ(copies.size(), 1u);
    // Where the car comes down, an enemy stands in its way.
    SceneObject* copy = copies[0];
    for (int i = 0; i < 120 && copy->position().y > 1.5f; ++i) g->frames(1);
    enemy->setPosition(copy->position() + g.hero->forward() * 1.5f - Vec3{0, copy->position().y, 0});
    g->seconds(0.5);
    EXPECT_LE(character->health, before - 50 + 0.01f);
}

}  // namespace
}  // namespace mecha::test
