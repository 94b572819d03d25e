// Enemies: the per-physics-step health check and a death counted once,
// sensing, chasing and striking the hero with a cooldown, and a truce that
// holds them to their patrol.
#include "platform/GameplayFixture.h"
#include "platform/physics/Collider.h"

namespace mecha::test {
namespace {

// How game code extends the check: count the calls, tally the kill.
struct CountingEnemy : EnemyAI {
    int checks = 0;
    int tally = 0;
    void healthCheck() override {
        ++checks;
        bool was = dead();
        EnemyAI::healthCheck();
        if (!was && dead()) ++tally;
    }
};

// How game code holds an enemy off: a truce it can lift.
struct TruceEnemy : EnemyAI {
    bool truce = true;
    bool mayEngage() const override { return !truce; }
};

class Enemies : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        ground();
        box("Wall", {0, 1.5f, 10}, {12, 3, 1});
        ASSERT_TRUE(nav->buildFromScene());
    }
};

TEST_F(Enemies, HealthCheckRunsOncePerPhysicsStepAndDeathCountsOnce) {
    auto* e = enemy<CountingEnemy>({5, 0, -5});
    e->corpseTime = 1;
    int killedEvents = 0, anyKilled = 0;
    auto ownSub = e->onKilled.add([&](EnemyAI&) { ++killedEvents; });
    auto anySub = EnemyAI::killed().add([&](EnemyAI&) { ++anyKilled; });
    engine->frame(1.0f / 60);  // start()
    e->checks = 0;
    // Frames of mixed length: the count follows physics steps, not frames.
    const float frames[] = {1.0f / 60, 1.0f / 30, 0.05f, 1.0f / 120, 0.1f, 1.0f / 60};
    double before = engine->time();
    for (int round = 0; round < 5; ++round)
        for (float f : frames) engine->frame(f);
    int expected = int((engine->time() - before) / Engine::kFixedDeltaTime + 0.5);
    EXPECT_NEAR(e->checks, expected, 1);
    EXPECT_GT(e->checks, 40);

    e->takeDamage(e->maxHealth * 2);
    engine->frame(Engine::kFixedDeltaTime);
    e->takeDamage(10);
    steps(10);
    EXPECT_TRUE(e->dead());
    EXPECT_EQ(e->mode(), EnemyAI::Mode::Dead);
    EXPECT_EQ(e->tally, 1);
    EXPECT_EQ(killedEvents, 1);
    EXPECT_EQ(anyKilled, 1);
    EXPECT_FALSE(e->object().get<Collider>()->enabled());
    anySub.cancel();
    SceneObject* body = &e->object();
    ObjectRef ref = body->ref();
    steps(50);  // corpse time
    EXPECT_FALSE(ref);
}

TEST_F(Enemies, SensesTheHeroInFrontChasesAndStrikesWithCooldown) {
    HeroController* h = hero({0, 0.05f, 8});
    auto* e = enemy({0, 0, -6});  // facing +z, toward the hero
    e->attackDamage = 10;
    e->attackCooldown = 1;
    auto* behind = enemy({0, 0, 20});  // behind the wall: no line of sight
    behind->object().setLocalRotation(Quat::euler(0, 180, 0));
    steps(5);
    EXPECT_EQ(e->mode(), EnemyAI::Mode::Chase);
    EXPECT_EQ(e->target(), &h->object());
    EXPECT_EQ(behind->mode(), EnemyAI::Mode::Patrol);
    int stepsTaken = 0;
    while (e->mode() != EnemyAI::Mode::Attack && stepsTaken++ < 500) steps(1);
    ASSERT_EQ(e->mode(), EnemyAI::Mode::Attack);
    EXPECT_LT(distance(e->object().position(), h->object().position()), e->attackRange + 0.1f);
    EXPECT_EQ(h->health, 90);  // the first strike lands at once
    steps(49);
    EXPECT_EQ(h->health, 90);
    steps(2);
    EXPECT_EQ(h->health, 80);
    // The hero's melee answers: four blows kill it.
    h->object().setRotation(Quat::lookRotation(e->object().position() - h->object().position()));
    for (int i = 0; i < 4; ++i) {
        h->attack();
        steps(30);
    }
    EXPECT_TRUE(e->dead());
}

TEST_F(Enemies, ATruceKeepsThemOnPatrolUntilItIsLifted) {
    HeroController* h = hero({0, 0.05f, 0});
    auto* e = enemy<TruceEnemy>({0, 0, -1.5f});  // within striking range, facing the hero
    e->patrolPoints = {{4, 0, -4}, {-4, 0, -4}};
    const Vec3 from = e->object().position();
    steps(150);
    EXPECT_EQ(h->health, h->maxHealth);
    EXPECT_EQ(e->mode(), EnemyAI::Mode::Patrol);
    EXPECT_EQ(e->target(), nullptr);
    EXPECT_GT(distance(e->object().position(), from), 1.0f);  // it walks its beat meanwhile
    // Lifted: it goes for the hero at once; raised again: it lets go.
    e->truce = false;
    int n = 0;
    while (h->health == h->maxHealth && n++ < 250) steps(1);
    EXPECT_LT(h->health, h->maxHealth);
    e->truce = true;
    steps(1);
    EXPECT_EQ(e->mode(), EnemyAI::Mode::Patrol);
    EXPECT_EQ(e->target(), nullptr);
    const float health = h->health;
    steps(100);
    EXPECT_EQ(h->health, health);
}

}  // namespace
}  // namespace mecha::test
