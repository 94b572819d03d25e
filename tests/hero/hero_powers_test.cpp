// Special powers on the real level scene: the power offered per level, a
// power used up until a bottle of it is touched by the hero, the smash's
// crack area where the robot stands when it lands and the damage it does,
// the projectile following the aim, and the height ceiling.
#include <gtest/gtest.h>

#include "support/LevelScene.h"
#include "hero/HeroCharacter.h"
#include "hero/Power_Handler.h"
#include "platform/character/CharacterBase.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/ScenePaths.h"

namespace mecha::test {
namespace {

using paths::MainScene::kPower1;
using paths::MainScene::kPower2;

SceneObject* firstTagged(Harness& h, const char* tag) { return h.engine().findWithTag(tag); }

TEST(HeroPowers, OddLevelsOfferTheSmashEvenLevelsTheProjectile) {
    struct Case {
        int level;  // 0: none stored
        bool power1;
    } cases[] = {{0, true}, {1, true}, {2, false}, {19, true}, {20, false},
                 {levels::kLevelCount + 1, levels::kLevelCount % 2 != 0}};  // past the last level: the last's power
    for (const Case& c : cases) {
        LevelInPlay l(c.level, 0);
        EXPECT_EQ(l.active(kPower1), c.power1) << c.level;
        EXPECT_EQ(l.active(kPower2), !c.power1) << c.level;
    }
}

TEST(HeroPowers, AUsedPowerComesBackOnlyFromItsBottleTouchedByTheHero) {
    LevelInPlay l(3, 0);
    l->seconds(1.0);
    ASSERT_TRUE(l->tap(kPower1));
    EXPECT_FALSE(l.active(kPower1));
    l->seconds(3.0);
    EXPECT_FALSE(l.active(kPower1)) << "no cooldown brings it back";

    SceneObject* bottle = l.find("/Levels/Level3/PowerBottle1");
    ASSERT_TRUE(bottle && bottle->activeInHierarchy());
    // A crate dropped on the bottle is not the hero.
    SceneObject* crate = l->engine().create("Crate");
    crate->setPosition(bottle->position() + Vec3{0, 1, 0});
    crate->add<BoxCollider>();
    crate->add<Rigidbody>()->mass = 5;
    l->seconds(0.5);
    EXPECT_FALSE(l.active(kPower1));
    EXPECT_TRUE(l.find("/Levels/Level3/PowerBottle1")) << "a bottle touched by anything else stays";

    SceneObject* hero = firstTagged(*l, "Player");
    hero->setPosition(bottle->position());
    l->frames(3);
    EXPECT_TRUE(l.active(kPower1));
    l->seconds(0.2);
    EXPECT_FALSE(l.find("/Levels/Level3/PowerBottle1")) << "the bottle goes 0.1 s after";
}

TEST(HeroPowers, TheCrackLandsWhereTheRobotStandsHalfASecondLaterAndHurtsEnemies) {
    LevelInPlay l(1, 0);
    l->seconds(1.0);
    SceneObject* hero = firstTagged(*l, "Player");
    ASSERT_TRUE(l->tap(kPower1));
    // The robot is moved before the smash lands: the crack follows it.
    const Vec3 moved = hero->position() + Vec3{3, 0, 0};
    hero->setPosition(moved);
    l->frames(1);
    SceneObject* enemy = l.find("/Levels/Level1/Enemies/Enemy1");
    auto* character = enemy->get<CharacterBase>();
    const float before = character->health;
    enemy->setPosition(hero->position() + Vec3{1.5f, 0, 1.0f});
    EXPECT_EQ(firstTagged(*l, "E_Plane"), nullptr);
    l->seconds(0.5);
    SceneObject* crack = firstTagged(*l, "E_Plane");
    ASSERT_TRUE(crack) << "the crack area, tagged E_Plane";
    const Vec3 at = hero->position();
    EXPECT_NEAR(crack->position().x, at.x, 0.2f);
    EXPECT_NEAR(crack->position().z, at.z, 0.2f);
    EXPECT_NEAR(crack->position().y, at.y + 0.02f, 0.05f);
    EXPECT_NEAR(crack->rotation().eulerDegrees().x, 90, 0.5f) << "lying flat";
    l->frames(3);
    EXPECT_LE(character->health, before - 50 + 0.01f) << "the enemy's hit box took the crack's blow";
    l->seconds(1.1);
    EXPECT_EQ(firstTagged(*l, "E_Plane"), nullptr) << "the crack is gone after 1 s";
}

TEST(HeroPowers, TheProjectileFollowsTheAimAndIsGoneAfterThreeSeconds) {
    LevelInPlay l(2, 0);
    l->seconds(1.0);
    ASSERT_TRUE(l->tap(kPower2));
    EXPECT_FALSE(l.active(kPower2));
    l->seconds(0.35);
    SceneObject* hero = firstTagged(*l, "Player");
    auto balls = l->engine().findAllWithTag("E_Plane");
    ASSERT_EQ(balls.size(), 1u);
    SceneObject* ball = balls[0]->parent();
    const Vec3 start = ball->position();
    l->seconds(0.5);
    Vec3 flown = ball->position() - start;
    EXPECT_GT(dot(flown.normalized(), hero->forward()), 0.95f) << "along the robot's aim";
    // The robot turns: the ball turns with it.
    hero->setRotation(Quat::euler(0, 90, 0) * hero->rotation());
    l->seconds(0.6);
    const Vec3 v = ball->get<Rigidbody>()->velocity();
    EXPECT_GT(dot(Vec3{v.x, 0, v.z}.normalized(), hero->forward()), 0.3f);
    EXPECT_GT(dot(ball->forward(), hero->forward()), 0.99f);
    l->seconds(2.0);
    EXPECT_TRUE(l->engine().findAllWithTag("E_Plane").empty());
}

// As a blow turns to the enemy in reach, the projectile goes for the nearest
// enemy in a cone ahead of the robot: not one beside or behind it, however near.
TEST(HeroPowers, TheProjectileAimsAtTheNearestEnemyAhead) {
    LevelInPlay l(2, 0);
    l->seconds(1.0);
    SceneObject* hero = firstTagged(*l, "Player");
    const Vec3 f = hero->forward(), r = hero->right(), at = hero->position();
    SceneObject* target = l.find("/Levels/Level2/Enemies/Enemy1");
    SceneObject* beside = l.find("/Levels/Level2/Enemies/Enemy2");
    target->setPosition(at + f * 8.0f + r * 4.0f);  // about 27 degrees off to the right
    beside->setPosition(at + r * 5.0f);            // nearer, but square to the side
    l->frames(1);
    ASSERT_TRUE(l->tap(kPower2));
    l->seconds(0.35);
    auto balls = l->engine().findAllWithTag("E_Plane");
    ASSERT_EQ(balls.size(), 1u);
    SceneObject* ball = balls[0]->parent();
    const Vec3 start = ball->position();
    Vec3 to = target->position() - start;
    to.y = 0;
    l->seconds(0.3);
    Vec3 flown = ball->position() - start;
    flown.y = 0;
    EXPECT_GT(dot(flown.normalized(), to.normalized()), 0.97f) << "at the enemy ahead";
}

TEST(HeroPowers, TheHeroNeverRisesAboveOneHundred) {
    LevelInPlay l(2, 0);
    l->seconds(1.0);
    SceneObject* hero = firstTagged(*l, "Player");
    const Vec3 at = hero->position();
    hero->setPosition({at.x, 100, at.z});
    l->frames(1);
    EXPECT_LE(hero->position().y, 100.0f);
    hero->setPosition({at.x, 130, at.z});
    l->frames(1);
    EXPECT_FLOAT_EQ(hero->position().y, 100.0f);
    EXPECT_FLOAT_EQ(hero->position().x, at.x);
}

}  // namespace
}  // namespace mecha::test
