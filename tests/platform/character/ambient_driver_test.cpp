// The city's own traffic: a car that drives its loop at its speed, waits
// while someone stands in the road ahead and drives on once the way is clear.
#include <cmath>

#include "platform/GameplayFixture.h"
#include "platform/character/AmbientDriver.h"

namespace mecha::test {
namespace {

class AmbientTraffic : public GameplayFixture {
protected:
    AmbientDriver* car() {
        SceneObject* o = engine->create("AmbientCar");
        auto* d = o->add<AmbientDriver>();
        d->route = {{0, 0, 0}, {0, 0, 100}, {4, 0, 100}, {4, 0, 0}};  // 208 m round
        d->speed = 10;
        steps(1);
        return d;
    }
};

TEST_F(AmbientTraffic, DrivesItsLoopAndWaitsForWhoeverIsInTheRoad) {
    AmbientDriver* d = car();
    steps(100);  // two seconds at 10 m/s
    EXPECT_NEAR(d->travelled(), 20, 0.5f);
    EXPECT_NEAR(d->object().position().z, 20, 0.5f);
    EXPECT_FALSE(d->waiting());
    // Someone steps into the road 8 m ahead: it brakes and stops short of them.
    SceneObject* hero = engine->create("Hero");
    hero->setTag("Player");
    hero->setPosition({0.5f, 0, 28.5f});
    steps(100);
    EXPECT_TRUE(d->waiting());
    const float stoppedAt = d->travelled();
    steps(50);
    EXPECT_NEAR(d->travelled(), stoppedAt, 0.01f);
    EXPECT_LT(d->object().position().z, 28.5f);
    // Beside the road, or behind the car, nobody is in its way.
    for (Vec3 at : {Vec3{6, 0, 30}, Vec3{0, 0, 10}}) {
        hero->setPosition(at);
        steps(60);
        EXPECT_FALSE(d->waiting()) << at.x << " " << at.z;
    }
    EXPECT_GT(d->travelled(), stoppedAt + 5);
    // Round the loop and back to its start.
    steps(1100);
    EXPECT_LT(d->travelled(), 208);
}

}  // namespace
}  // namespace mecha::test
