// Each level is set at its hour of the day: the level's own light (sky, fog,
// sun or moon) is the one drawn while it plays, and the city's windows are
// lit to match.
#include <gtest/gtest.h>

#include "platform/render/RenderComponents.h"
#include "support/LevelScene.h"

namespace mecha::test {
namespace {

TEST(LevelLight, EachLevelPlaysAtItsOwnHour) {
    struct Case {
        int level;
        float night;
        bool darkSky;
    };
    for (Case c : {Case{1, 0, false}, Case{11, 0.5f, false}, Case{18, 1, true}}) {
        LevelInPlay l(c.level);
        SceneObject* own = l.find(l.base() + "/Light");
        ASSERT_NE(own, nullptr) << c.level;
        EXPECT_EQ(&RenderSettings::current(), own->get<RenderSettings>()) << c.level;
        ASSERT_NE(DirectionalLight::main(), nullptr);
        EXPECT_EQ(&DirectionalLight::main()->object(), own) << c.level << ": its sun casts the shadows";
        EXPECT_FLOAT_EQ(RenderSettings::current().night, c.night) << c.level;
        const Color top = RenderSettings::current().skyTop;
        EXPECT_EQ(top.r + top.g + top.b < 0.5f, c.darkSky) << c.level;
        // The fog hides the far city in the sky's own colour at the horizon.
        const Color fog = RenderSettings::current().fogColor, horizon = RenderSettings::current().skyHorizon;
        EXPECT_NEAR(fog.r + fog.g + fog.b, horizon.r + horizon.g + horizon.b, 0.5f) << c.level;
    }
}

}  // namespace
}  // namespace mecha::test
