// The cruisers parked at a police zone: their light bars stay dark while the
// squad waits and flash once the hero walks into the zone and wakes it.
#include <gtest/gtest.h>

#include "platform/anim/CarParts.h"
#include "support/LevelScene.h"

namespace mecha::test {
namespace {

TEST(PoliceLights, DarkUntilTheZoneWakesItsSquadThenFlashing) {
    LevelInPlay l(5);
    std::vector<LightBar*> bars;
    for (const char* car : {"/PoliceCar1", "/PoliceCar2"}) {
        SceneObject* o = l.find(l.base() + car);
        ASSERT_NE(o, nullptr) << car;
        bars.push_back(o->get<LightBar>());
        ASSERT_NE(bars.back(), nullptr) << car;
    }
    l->seconds(0.5);
    for (LightBar* b : bars) EXPECT_FALSE(b->flashing());
    ASSERT_FALSE(l.active(l.base() + "/PoliceSquad"));
    l.hero()->setPosition(l.find(l.base() + "/PoliceZone")->position() + Vec3{0, 0.1f, 0});
    l->seconds(0.5);
    ASSERT_TRUE(l.active(l.base() + "/PoliceSquad"));
    bool red = false, blue = false;
    for (int i = 0; i < 40; ++i) {
        l->frames(1);
        for (LightBar* b : bars) {
            EXPECT_TRUE(b->flashing());
            red |= b->lit() == 'R';
            blue |= b->lit() == 'B';
        }
    }
    EXPECT_TRUE(red && blue);
}

}  // namespace
}  // namespace mecha::test
