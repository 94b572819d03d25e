// The city's life in the level (its traffic, the passers-by and the birds) is
// scenery: nothing in it can be collided with, tagged, struck or counted as an
// enemy, so it never stands in a level's way; the traffic drives and the
// people walk while the level plays, and both give way to the hero.
#include <gtest/gtest.h>

#include "platform/character/AmbientDriver.h"
#include "platform/character/AmbientWalker.h"
#include "platform/character/CharacterBase.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/LevelScene.h"

namespace mecha::test {
namespace {

void expectScenery(const SceneObject& o) {
    EXPECT_TRUE(o.tag().empty() || o.tag() == "Untagged") << o.path() << " is tagged " << o.tag();
    EXPECT_EQ(o.get<Collider>(), nullptr) << o.path();
    EXPECT_EQ(o.get<Rigidbody>(), nullptr) << o.path();
    EXPECT_EQ(o.get<CharacterBase>(), nullptr) << o.path();
    for (const SceneObject* c : o.children()) expectScenery(*c);
}

TEST(AmbientLife, IsSceneryThatNeverCountsAsAnEnemy) {
    LevelInPlay l(13);  // plays by the outer streets the traffic drives
    SceneObject* life = l.find("/Life");
    ASSERT_NE(life, nullptr);
    ASSERT_GE(life->childCount(), 4u);
    std::vector<float> from;
    for (SceneObject* car : life->children()) {
        ASSERT_NE(car->get<AmbientDriver>(), nullptr) << car->path();
        from.push_back(car->get<AmbientDriver>()->travelled());
    }
    expectScenery(*life);
    expectScenery(*l.find("/City/Birds"));
    SceneObject* people = l.find("/People");
    ASSERT_NE(people, nullptr);
    ASSERT_GE(people->childCount(), 25u) << "at least one on every block";
    std::vector<float> walked;
    for (SceneObject* p : people->children()) {
        ASSERT_NE(p->get<AmbientWalker>(), nullptr) << p->path();
        walked.push_back(p->get<AmbientWalker>()->travelled());
    }
    expectScenery(*people);
    const size_t enemies = l->engine().findAllWithTag("Enemy").size();
    l->seconds(2);
    EXPECT_EQ(l->engine().findAllWithTag("Enemy").size(), enemies);
    size_t k = 0, moved = 0;
    for (SceneObject* car : life->children()) moved += car->get<AmbientDriver>()->travelled() != from[k++];
    EXPECT_GE(moved, life->childCount() - 1) << "the traffic drives (one may be waiting for someone)";
    k = moved = 0;
    for (SceneObject* p : people->children()) moved += p->get<AmbientWalker>()->travelled() != walked[k++];
    EXPECT_GE(moved, people->childCount() - 2) << "the people walk (one or two may be giving way)";
}

// The hero as the level has it (its robot, its body) stepping into the way of
// the city's traffic and of a passer-by: each stops for it and goes on once
// the hero has gone.
TEST(AmbientLife, TrafficAndPassersByStopForTheHero) {
    LevelInPlay l(13);
    SceneObject* hero = l.hero();
    ASSERT_NE(hero, nullptr);
    const Vec3 start = hero->position();
    struct Case {
        const char* path;
        float ahead;  // metres in front of it the hero stands
    };
    for (const Case& c : {Case{"/Life/AmbientCar2", 7}, Case{"/People/Person5", 1.6f}}) {
        SCOPED_TRACE(c.path);
        SceneObject* o = l.find(c.path);
        ASSERT_NE(o, nullptr);
        auto travelled = [&] {
            if (auto* d = o->get<AmbientDriver>()) return d->travelled();
            return o->get<AmbientWalker>()->travelled();
        };
        auto waiting = [&] {
            if (auto* d = o->get<AmbientDriver>()) return d->waiting();
            return o->get<AmbientWalker>()->waiting();
        };
        // Near enough to be in sight first (a passer-by far off is not drawn or moved).
        hero->setPosition(o->position() + Vec3{0, 0.1f, 0});
        l->frames(1);
        Vec3 fwd = o->forward();
        fwd.y = 0;
        hero->setPosition(o->position() + fwd.normalized() * c.ahead + Vec3{0, 0.1f, 0});
        l->seconds(1.5);
        EXPECT_TRUE(waiting());
        const float stoppedAt = travelled();
        const Vec3 stood = o->position();
        l->seconds(1);
        EXPECT_NEAR(travelled(), stoppedAt, 0.01f);
        EXPECT_LT((o->position() - hero->position()).length(), c.ahead + 0.5f) << "it stopped short of the hero";
        EXPECT_LT((o->position() - stood).length(), 0.6f);
        hero->setPosition(start);
        l->seconds(2);
        EXPECT_FALSE(waiting());
        EXPECT_GT(travelled(), stoppedAt + 1);
    }
}

}  // namespace
}  // namespace mecha::test
