// The rules the level places around its enemies and props, on small worlds
// built in code: waypoint routes, hit boxes, the police zone, keys and maps.
#include <gtest/gtest.h>

#include "level/LevelController.h"
#include "level/Objectives.h"
#include "platform/GameplayFixture.h"
#include "platform/anim/Animator.h"
#include "platform/scene/ProcessState.h"
#include "world/EnemyCharacter.h"
#include "level/EnemyKillTally.h"
#include "world/EnemyRules.h"
#include "world/Patrolligpoints.h"

namespace mecha::test {
namespace {

// Fixture for rules that are checked by stepping a small world. The helpers only create and
// configure objects; nothing moves, collides or counts until a test calls steps.
class WorldRules : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // Several tests below compare the tally and the key with absolute values such as 1, 100
        // and false, so nothing may carry over from a test that ran earlier in the same process.
        processstate::resetAll();
    }
    SceneObject* point(Vec3 at) {
        SceneObject* p = engine->create("Point");
        p->setPosition(at);
        return p;
    }
    // A mover on the navmesh with a route through `points`.
    Patrolligpoints* mover(Vec3 at, std::vector<Vec3> points, bool sequenced, int stopping, int first = 0) {
        SceneObject* o = engine->create("Mover");
        o->setPosition(at);
        auto* agent = o->add<NavMeshAgent>();
        agent->acceleration = 50;
        auto* route = o->add<Patrolligpoints>();
        for (Vec3 p : points) route->waypoints.push_back(point(p)->ref());
        route->sequenced = sequenced;
        route->StoppingDistance = stopping;
        route->number = first;
        route->speed = 6;
        return route;
    }
    SceneObject* mover_(Patrolligpoints* r) { return &r->object(); }
    // A trigger box that something tagged `tag` carries in and out of contact.
    SceneObject* toucher(const char* tag, Vec3 at) {
        SceneObject* o = box("Toucher", at, {0.5f, 0.5f, 0.5f}, /*trigger=*/true);
        o->setTag(tag);
        return o;
    }
};

TEST_F(WorldRules, RoutesOnTheNavmesh) {
    ground();
    ASSERT_TRUE(nav->buildFromScene());
    {
        // StoppingDistance 0 never arrives: the mover goes to its first point and stays.
        auto* r = mover({0, 0, 0}, {{5, 0, 0}, {5, 0, 5}}, true, 0);
        steps(300);
        // Arrival needs a distance strictly below StoppingDistance. No distance is below 0, so
        // number stays 0 even when the mover stands on its point.
        EXPECT_EQ(r->number, 0);
        EXPECT_LT(distance(mover_(r)->position(), {5, 0, 0}), 0.6f);
        engine->destroy(mover_(r));
        // One step runs after the destroy, before the next block puts a new mover at the same
        // origin.
        steps(1);
    }
    {
        // A sequenced route of three points from 0 visits 0, 1, 2 and halts at 2.
        auto* r = mover({0, 0, 0}, {{6, 0, 0}, {6, 0, 6}, {0, 0, 6}}, true, 1);
        SceneObject* wheel = engine->create("Wheel", mover_(r));
        auto* spin = wheel->add<Spinner>();
        // Only changes of number are recorded, so 600 steps shrink to the order in which the
        // points were taken.
        std::vector<int> seen{r->number};
        for (int i = 0; i < 600; ++i) {
            steps(1);
            if (r->number != seen.back()) seen.push_back(r->number);
        }
        // The closing 0 is no second lap. On arrival at point 2 the index wraps to 0 and the agent
        // stops, which is why the mover must still be near (0, 0, 6) and not on its way to (6, 0,
        // 0).
        EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
        EXPECT_TRUE(mover_(r)->get<NavMeshAgent>()->isStopped);
        EXPECT_LT(distance(mover_(r)->position(), {0, 0, 6}), 1.2f);
        // The halt also reaches the child object: the Spinner on the wheel is switched off with
        // the route.
        EXPECT_FALSE(spin->enabled());
        engine->destroy(mover_(r));
        steps(1);
    }
    {
        // The scene's value of `number` is where a sequenced route starts.
        auto* r = mover({0, 0, 0}, {{6, 0, 0}, {-6, 0, 0}}, true, 0, /*first=*/1);
        steps(200);
        // StoppingDistance 0 keeps the route from advancing, so the point the mover ends at is the
        // one it set out for: x = -6 is index 1, x = 6 would be index 0.
        EXPECT_LT(distance(mover_(r)->position(), {-6, 0, 0}), 0.6f);
        engine->destroy(mover_(r));
        steps(1);
    }
    {
        // A random route of one point keeps choosing it.
        auto* r = mover({0, 0, 0}, {{4, 0, 4}}, false, 2);
        steps(200);
        // With one waypoint the only index a random choice can give is 0. The 2.5 below leaves
        // half a unit of slack over the stopping distance of 2.
        EXPECT_EQ(r->number, 0);
        EXPECT_LT(distance(mover_(r)->position(), {4, 0, 4}), 2.5f);
        // Stop halts the agent every frame.
        r->Stop = true;
        steps(2);
        EXPECT_TRUE(mover_(r)->get<NavMeshAgent>()->isStopped);
    }
}

TEST_F(WorldRules, ADistanceEqualToStoppingDistanceIsNoArrival) {
    struct Case {
        // Distance from the first waypoint, which lies at the origin. At 2.0 it equals
        // StoppingDistance and number stays 0; at 1.99 it is below and number becomes 1 within a
        // single step.
        float x;
        int next;
    } cases[] = {{2.0f, 0}, {1.99f, 1}};
    for (auto& c : cases) {
        SceneObject* o = engine->create("Mover");  // no agent: the rule alone
        o->setPosition({c.x, 0, 0});
        auto* r = o->add<Patrolligpoints>();
        // The second waypoint makes an arrival visible: with only one, the index would wrap back
        // to 0 and both cases would read the same.
        r->waypoints = {point({0, 0, 0})->ref(), point({9, 0, 0})->ref()};
        r->sequenced = true;
        r->StoppingDistance = 2;
        steps(1);
        EXPECT_EQ(r->number, c.next) << c.x;
    }
}

TEST_F(WorldRules, HitBoxesTakeFiftyPerContactWithADamagingObject) {
    auto* e = enemy<EnemyCharacter>({0, 0, 0});
    e->maxHealth = e->health = 200;
    SceneObject* hitBox = box("HitBox", {0, 1, 0}, {1, 2, 1}, true);
    // The box is a child of the enemy, and the damage is expected on the enemy's health.
    hitBox->setParent(&e->object());
    hitBox->add<dec_health>();
    SceneObject* flame = toucher("E_Plane", {10, 1, 0});
    SceneObject* stone = toucher("Untagged", {-10, 1, 0});
    steps(2);
    // Each pass is one entry and one exit for both objects. Two entries of the flame take 2 x 50
    // from 200 and leave 100. Damage on each of the two steps inside, or from the stone as well,
    // would leave less.
    for (int i = 0; i < 2; ++i) {
        flame->setPosition({0, 1, 0});
        stone->setPosition({0, 1, 0});
        steps(2);
        flame->setPosition({10, 1, 0});
        stone->setPosition({-10, 1, 0});
        steps(2);
    }
    EXPECT_FLOAT_EQ(e->health, 100);
}

TEST_F(WorldRules, AnEnemyCountsOnceOnTheTallyHoweverLongItLies) {
    ground();
    auto* e = enemy<EnemyCharacter>({0, 0, 0});
    e->corpseTime = 0;
    steps(2);
    // Health is written directly instead of calling kill(), so the death has to be noticed while
    // stepping, from a value already past zero.
    e->health = -30;  // below zero, as unbounded hits leave it
    steps(200);
    // The enemy has been dead for many of the 200 steps, so a count made per step would be far
    // above these single-death values.
    EXPECT_EQ(EnemyKillTally::kill.get(), 1);
    EXPECT_EQ(EnemyKillTally::enemy_kill.get(), 100);
    EXPECT_EQ(EnemyKillTally::NOE.get(), 1);
}

TEST_F(WorldRules, DeadEnemiesGoFiveSecondsAfterTheirDeath) {
    auto* e = enemy<EnemyCharacter>({0, 0, 0});
    e->corpseTime = 0;
    e->object().add<destroy_enemy>();
    // A ref can be asked whether the object still exists; a plain pointer would dangle once the
    // enemy is destroyed.
    ObjectRef body = e->object().ref();
    steps(2);
    e->kill();
    // The two waits bracket the five seconds: still there at about 4.9, gone at about 5.1. The
    // cast to int drops a fraction of a step, which the 0.1 margins absorb.
    steps(int(4.9f / Engine::kFixedDeltaTime));
    EXPECT_TRUE(body.get());
    steps(int(0.2f / Engine::kFixedDeltaTime));
    EXPECT_FALSE(body.get());
}

TEST_F(WorldRules, ThePoliceZoneWakesItsSquadOnceAndOnlyForTheHero) {
    ground();
    SceneObject* squad = engine->create("Squad");
    squad->setActive(false);
    SceneObject* zone = box("Zone", {0, 1, 10}, {6, 2, 6}, true);
    zone->add<police_active>()->Police_Man_Enemies = squad->ref();
    SceneObject* stranger = toucher("Enemy", {20, 1, 0});
    steps(2);
    // The stranger enters before any hero exists, so a squad woken at this point could only come
    // from a missing check on who entered.
    stranger->setPosition({0, 1, 10});
    steps(3);
    EXPECT_FALSE(squad->activeSelf());
    HeroController* h = hero({0, 0.1f, 0});
    steps(2);
    h->object().setPosition({0, 0.1f, 10});
    steps(3);
    EXPECT_TRUE(squad->activeSelf());
    EXPECT_FALSE(zone->get<BoxCollider>()->enabled());
    // A second visit does nothing.
    squad->setActive(false);
    // The hero has to leave first, so that coming back is a new entry and not a continued stay.
    // The squad was put back to sleep by hand to make a second waking show.
    h->object().setPosition({0, 0.1f, 0});
    steps(3);
    h->object().setPosition({0, 0.1f, 10});
    steps(3);
    EXPECT_FALSE(squad->activeSelf());
}

TEST_F(WorldRules, KeysAndMapsAnswerOnlyToTheHero) {
    ground();
    SceneObject* wave = engine->create("Wave");
    wave->setActive(false);
    SceneObject* key = box("Key", {5, 1, 0}, {1, 2, 1}, true);
    key->add<key_check>();
    SceneObject* map = box("Map", {-5, 1, 0}, {1, 2, 1}, true);
    map->add<map_get>()->New_Enemies = wave->ref();
    // Both objects are expected to vanish when taken, so they are followed through refs.
    ObjectRef keyRef = key->ref(), mapRef = map->ref();
    SceneObject* stranger = toucher("Enemy", {0, 1, 20});
    steps(2);
    stranger->setPosition({5, 1, 0});
    steps(3);
    stranger->setPosition({-5, 1, 0});
    steps(3);
    EXPECT_FALSE(LevelController::key);
    EXPECT_FALSE(wave->activeSelf());
    EXPECT_TRUE(keyRef.get() && mapRef.get());
    // The hero is created inside the key's box, so the pickup needs no move. The map is reached
    // afterwards by moving the same hero.
    HeroController* h = hero({5, 0.1f, 0});
    steps(3);
    EXPECT_TRUE(LevelController::key);
    EXPECT_FALSE(keyRef.get());
    h->object().setPosition({-5, 0.1f, 0});
    steps(3);
    EXPECT_TRUE(wave->activeSelf());
    EXPECT_FALSE(mapRef.get());  // gone on the first entry: there is no second
}

TEST_F(WorldRules, PlayAnimationReplaysItsStateEveryFiveSeconds) {
    SceneObject* o = engine->create("Beacon");
    auto* anim = o->add<Animator>();
    AnimState idle, flash;
    idle.name = "Idle";
    flash.name = "Flash";
    // Flash plays once for 0.5 seconds and hands over to Idle, so seeing Flash again later means
    // it was started again.
    flash.loop = false;
    flash.next = "Idle";
    flash.length = 0.5f;
    anim->states = {idle, flash};
    o->add<PlayAnimation>()->AnimationName = "Flash";
    steps(2);
    EXPECT_EQ(anim->currentState(), "Flash");
    steps(int(1.0f / Engine::kFixedDeltaTime));
    EXPECT_EQ(anim->currentState(), "Idle");
    // About 5.1 seconds have now passed since the start: 0.1 into the second Flash, and well
    // before its 0.5 seconds run out.
    steps(int(4.1f / Engine::kFixedDeltaTime));
    EXPECT_EQ(anim->currentState(), "Flash");
    // Switched off, the loop ends with the object's sequences.
    o->setActive(false);
    o->setActive(true);
    steps(int(6.0f / Engine::kFixedDeltaTime));
    EXPECT_EQ(anim->currentState(), "Idle");
}

}  // namespace
}  // namespace mecha::test
