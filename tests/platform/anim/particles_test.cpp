// The effects' particle pool: its budget per frame and alive at once holds
// however much is asked, particles die away, and the moments that ask for
// them (a hard landing, a blow that lands, a crash) do, while a soft step
// does not.
#include <cmath>

#include "platform/GameplayFixture.h"
#include "platform/anim/Debris.h"
#include "platform/anim/Particles.h"

namespace mecha::test {
namespace {

class Particles : public GameplayFixture {
protected:
    ParticleField* field(int capacity, int perFrame) {
        SceneObject* o = engine->create("Effects");
        auto* f = o->add<ParticleField>();
        f->capacity = capacity;
        f->perFrame = perFrame;
        return f;
    }
    static int shown(const ParticleField& f) {
        int n = 0;
        for (SceneObject* c : f.object().children()) n += c->activeSelf();
        return n;
    }
};

TEST_F(Particles, TheBudgetHoldsHoweverMuchIsAsked) {
    EXPECT_EQ(particles::emit(Puff::Dust, {0, 0, 0}, 10), 0) << "no field, nothing drawn";
    ParticleField* f = field(20, 8);
    // A frame's start budget, shared by every ask in the frame.
    EXPECT_EQ(particles::emit(Puff::Dust, {0, 1, 0}, 100), 8);
    ASSERT_EQ(f->object().childCount(), 20u);
    EXPECT_EQ(particles::emit(Puff::Spark, {0, 1, 0}, 5), 0);
    EXPECT_EQ(f->dropped(), 97);
    for (int frame = 0; frame < 10; ++frame) {
        steps(1);
        particles::emit(Puff::Smoke, {0, 1, 0}, 50);
        EXPECT_LE(f->startedThisFrame(), 8);
        EXPECT_LE(f->alive(), 20);
        EXPECT_EQ(shown(*f), f->alive());
    }
    EXPECT_EQ(f->alive(), 20);  // full: asks beyond it wait for particles to die
    // Smoke lives longest (about two seconds): after three, all are gone.
    steps(150);
    EXPECT_EQ(f->alive(), 0);
    EXPECT_EQ(shown(*f), 0);
}

// Smoke over a wreck reads as a plume, not a stack of blocks: each puff
// leaves dark, pales as it rises and tumbles as it goes.
TEST_F(Particles, SmokePalesAndTumblesAsItRises) {
    ParticleField* f = field(4, 4);
    steps(1);
    ASSERT_EQ(particles::emit(Puff::Smoke, {0, 1, 0}, 1, {0, 1, 0}), 1);
    SceneObject* puff = nullptr;
    for (SceneObject* c : f->object().children())
        if (c->activeSelf()) puff = c;
    ASSERT_NE(puff, nullptr);
    const float dark = puff->get<MeshRenderer>()->color.r;
    const Quat turned = puff->localRotation();
    const float low = puff->position().y;
    steps(60);
    EXPECT_GT(puff->get<MeshRenderer>()->color.r, dark + 0.2f);
    EXPECT_GT(puff->position().y, low + 0.5f);
    const Quat now = puff->localRotation();
    EXPECT_LT(std::fabs(now.x * turned.x + now.y * turned.y + now.z * turned.z + now.w * turned.w), 0.9999f);
}

TEST_F(Particles, AHardLandingRaisesDustASoftOneDoesNot) {
    ground();
    ParticleField* f = field(60, 40);
    struct Case {
        float from;
        bool dust;
    };
    for (Case c : {Case{0.3f, false}, Case{8, true}}) {
        HeroController* h = hero({0, c.from, 0});
        int most = 0;
        for (int i = 0; i < 120; ++i) {
            steps(1);
            most = std::max(most, f->alive());
        }
        EXPECT_TRUE(h->grounded()) << c.from;
        EXPECT_EQ(most > 0, c.dust) << "a fall from " << c.from << " m";
        engine->destroy(&h->object());
        steps(150);
    }
}

TEST_F(Particles, AWreckSmokesForItsTimeAfterACrash) {
    ParticleField* f = field(60, 40);
    SceneObject* car = engine->create("Car");
    auto* debris = car->add<ImpactDebris>();
    debris->smoke = 1.0f;
    debris->count = 0;
    debris->burst(car->position());
    int most = 0;
    for (int i = 0; i < 50; ++i) {  // one second of smoke
        steps(1);
        most = std::max(most, f->alive());
    }
    EXPECT_GE(most, 5);
    steps(200);  // the smoke stops and the last puffs die away
    EXPECT_EQ(f->alive(), 0);
}

}  // namespace
}  // namespace mecha::test
