// Fights a newcomer can win, on the real level scene with the weakest robot:
// a crowd takes turns at the hero, and each enemy's first blow comes a moment
// after it closes in.
#include <gtest/gtest.h>

#include <vector>

#include "platform/character/EnemyAI.h"
#include "platform/character/HeroController.h"
#include "scenes/ScenePaths.h"
#include "support/LevelScene.h"

using namespace mecha;

// Level 1's two soldiers on a robot that stands and takes it (a newcomer
// still looking for the strike button): they used to empty its 80 health in
// about 12 s, both striking at once from their first step into reach.
TEST(FairFights, TwoSoldiersTakeTurnsAndLeaveTheWeakestRobotHalfItsHealthAfterTenSeconds) {
    test::LevelInPlay l(1, robots::kWeakest);
    auto* hero = l.hero()->get<HeroController>();
    ASSERT_EQ(hero->maxHealth, 80);
    std::vector<EnemyAI*> soldiers;
    for (SceneObject* o : l.h.engine().findAllWithTag("Enemy"))
        if (auto* e = o->get<EnemyAI>()) soldiers.push_back(e);
    ASSERT_EQ(soldiers.size(), 2u);
    // Both in front of the robot, facing it, a few steps off.
    const Vec3 at = l.hero()->position(), ahead = l.hero()->forward(), side = cross(Vec3{0, 1, 0}, ahead);
    for (size_t k = 0; k < soldiers.size(); ++k) {
        SceneObject& o = soldiers[k]->object();
        o.setPosition(at + ahead * 4.0f + side * (k ? 1.0f : -1.0f));
        o.setRotation(Quat::lookRotation(at - o.position()));
    }
    const double t0 = l.h.engine().time();
    double firstBlowAt = -1;
    int bothInReach = 0;
    while (l.h.engine().time() - t0 < 10) {
        l.h.frames(1);
        if (firstBlowAt < 0 && hero->health < hero->maxHealth) firstBlowAt = l.h.engine().time() - t0;
        int inReach = 0;
        for (EnemyAI* e : soldiers)
            if (distance(e->object().position(), at) <= e->attackRange && e->engaged()) ++inReach;
        bothInReach += inReach > 1;
    }
    EXPECT_GT(hero->health, hero->maxHealth / 2);
    EXPECT_EQ(bothInReach, 0) << "frames with both soldiers striking";
    // Seen coming: the first blow lands a moment after the soldier walked up (about 0.5 s).
    EXPECT_GT(firstBlowAt, 0.9);
    // The waiting one is near, ready to take its turn.
    for (EnemyAI* e : soldiers) EXPECT_LT(distance(e->object().position(), at), e->holdRange + 0.5f);
    l.h.seconds(10);
    EXPECT_FALSE(hero->dead()) << "killed within 20 s";
}

// When the one striking falls, the one waiting takes its turn at once.
TEST(FairFights, WhenTheStrikerFallsTheNextOneStepsIn) {
    test::LevelInPlay l(1, robots::kWeakest);
    auto* hero = l.hero()->get<HeroController>();
    std::vector<EnemyAI*> soldiers;
    for (SceneObject* o : l.h.engine().findAllWithTag("Enemy"))
        if (auto* e = o->get<EnemyAI>()) soldiers.push_back(e);
    ASSERT_EQ(soldiers.size(), 2u);
    const Vec3 at = l.hero()->position(), ahead = l.hero()->forward();
    for (size_t k = 0; k < soldiers.size(); ++k) soldiers[k]->object().setPosition(at + ahead * (3.0f + 2.0f * float(k)));
    l.h.seconds(3);
    EnemyAI* striker = soldiers[0]->engaged() ? soldiers[0] : soldiers[1];
    EnemyAI* waiting = striker == soldiers[0] ? soldiers[1] : soldiers[0];
    ASSERT_TRUE(striker->engaged());
    EXPECT_FALSE(waiting->engaged());
    striker->kill();
    const float health = hero->health;
    l.h.seconds(3);
    EXPECT_TRUE(waiting->engaged());
    EXPECT_LT(hero->health, health);
}
