// The city's passers-by: one walks its loop of pavement at its pace, stops and
// steps aside towards the kerb for whoever is in its way ahead or close by,
// walks on once they are gone, ignores someone behind it, and turns round when
// kept waiting; far from the hero it is not drawn but walks on.
#include <cmath>

#include "platform/GameplayFixture.h"
#include "platform/anim/Animator.h"
#include "platform/character/AmbientWalker.h"

namespace mecha::test {
namespace {

class AmbientWalking : public GameplayFixture {
protected:
    // A 20 m square of pavement round a block whose middle is at (10, 10):
    // it starts at the origin heading +z, the kerb (away from the middle) towards -x.
    AmbientWalker* walker() {
        SceneObject* o = engine->create("Person");
        engine->create("Body")->setParent(o);
        o->add<Animator>();
        auto* w = o->add<AmbientWalker>();
        w->route = {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}, {20, 0, 0}};
        w->speed = 1.25f;
        steps(1);
        return w;
    }
    SceneObject* someone(const char* tag, Vec3 at) {
        SceneObject* o = engine->create(tag);
        o->setTag(tag);
        o->setPosition(at);
        return o;
    }
};

TEST_F(AmbientWalking, WalksItsLoopAtItsPace) {
    AmbientWalker* w = walker();
    steps(200);  // four seconds
    EXPECT_NEAR(w->travelled(), 5, 0.1f);
    EXPECT_NEAR(w->object().position().z, 5, 0.1f);
    EXPECT_FALSE(w->waiting());
    EXPECT_TRUE(w->object().get<Animator>()->getBool("Moving"));
    steps(50 * 64);  // past the loop's end (80 m) and round again
    EXPECT_LT(w->travelled(), 10);
    EXPECT_NEAR(w->object().position().x, 0, 0.01f);
}

TEST_F(AmbientWalking, GivesWayToWhoeverIsInItsWayAndWalksOn) {
    struct Case {
        const char* who;
        Vec3 at;         // where they stand when it has walked 5 m
        bool givesWay;
    };
    for (const Case& c : {Case{"Player", {0, 0, 7}, true},      // in its path, 2 m ahead
                          Case{"Player", {0.9f, 0, 5.3f}, true},  // close at its shoulder
                          Case{"HeroCar", {0.5f, 0, 9.5f}, true},   // the hero's car, its nose 2 m ahead
                          Case{"Player", {0, 0, 4}, false},     // just behind it
                          Case{"Player", {3, 0, 6}, false},     // off its path, in the block
                          Case{"Player", {0, 0, 12}, false}}) {  // far ahead
        SCOPED_TRACE(std::string(c.who) + " at " + std::to_string(c.at.x) + "," + std::to_string(c.at.z));
        TearDown();
        SetUp();
        AmbientWalker* w = walker();
        steps(200);
        SceneObject* o = someone(c.who, c.at);
        steps(60);
        EXPECT_EQ(w->waiting(), c.givesWay);
        if (!c.givesWay) {
            EXPECT_FALSE(w->waiting());
            EXPECT_GT(w->travelled(), 5.9f);
            continue;
        }
        // It stops short of them and stands a step off its line, towards the kerb.
        const float stoppedAt = w->travelled();
        steps(60);
        EXPECT_NEAR(w->travelled(), stoppedAt, 0.01f);
        EXPECT_LT(w->object().position().z, c.at.z);
        EXPECT_NEAR(w->object().position().x, -w->sideStep, 0.02f);
        EXPECT_FALSE(w->object().get<Animator>()->getBool("Moving"));
        // They go: it steps back onto its line and walks on.
        o->setPosition({40, 0, 40});
        steps(120);
        EXPECT_FALSE(w->waiting());
        EXPECT_GT(w->travelled(), stoppedAt + 1);
        EXPECT_NEAR(w->object().position().x, 0, 0.01f);
        EXPECT_TRUE(w->object().get<Animator>()->getBool("Moving"));
    }
}

TEST_F(AmbientWalking, FarFromTheHeroItIsNotDrawnButWalksOn) {
    AmbientWalker* w = walker();
    SceneObject* hero = someone("Player", {0, 0, 200});
    steps(10);
    EXPECT_FALSE(w->shown());
    EXPECT_FALSE(w->object().children()[0]->activeInHierarchy());
    EXPECT_FALSE(w->object().get<Animator>()->enabled());
    const Vec3 stood = w->object().position();
    steps(200);
    EXPECT_EQ(w->object().position().z, stood.z) << "not moved while out of sight";
    const float along = w->travelled();
    EXPECT_NEAR(along, 5.25f, 0.1f) << "but its walk goes on";
    hero->setPosition({20, 0, 40});
    steps(1);
    EXPECT_TRUE(w->shown());
    EXPECT_TRUE(w->object().children()[0]->activeInHierarchy());
    EXPECT_TRUE(w->object().get<Animator>()->enabled());
    EXPECT_NEAR(w->object().position().z, along, 0.1f);
}

TEST_F(AmbientWalking, KeptWaitingItTurnsRoundAndWalksTheOtherWay) {
    AmbientWalker* w = walker();
    steps(200);
    someone("Player", {0, 0, 6.5f});
    steps(50 * 3);
    EXPECT_TRUE(w->waiting());
    EXPECT_EQ(w->heading(), 1);
    steps(50 * 3);  // past its patience
    EXPECT_EQ(w->heading(), -1);
    steps(100);
    EXPECT_FALSE(w->waiting()) << "the one who stood in its way is behind it now";
    EXPECT_LT(w->object().position().z, 4.5f);
}

}  // namespace
}  // namespace mecha::test
