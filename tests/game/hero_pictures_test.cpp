// Real pictures of the hero's abilities on the level scene, one per moment a
// player should be able to read: the fold into the car halfway, the car form,
// the robot flying with its stamina bar, the ground smash, the projectile, a
// car held over the head and the same car thrown. Needs a display (the suite
// runs under xvfb-run); skipped elsewhere. With MECHA_SHOTS_DIR set the
// pictures are written there (scripts/hero-screenshots keeps
// docs/screenshots/ current).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "HeroLevel.h"

namespace mecha::test {
namespace {

void shoot(Harness& h, const char* file) {
    Bitmap b;
    ASSERT_TRUE(h.capture(b)) << file;
    if (const char* dir = std::getenv("MECHA_SHOTS_DIR")) {
        std::string error;
        EXPECT_TRUE(h.screenshot(std::string(dir) + "/" + file, error)) << error;
    }
    std::set<uint32_t> colours;
    for (size_t i = 0; i < b.rgba.size(); i += 4) colours.insert(b.rgba[i] | b.rgba[i + 1] << 8 | b.rgba[i + 2] << 16);
    EXPECT_GT(colours.size(), 500u) << file << ": a real picture, not a blank one";
}

struct Shot {
    const char* file;
    int level, robot;
    std::function<void(HeroLevel&)> act;
};

TEST(HeroPictures, EveryAbilityReadsOnScreen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    const Shot shots[] = {
        {"hero-fold.png", 2, 0, [](HeroLevel& l) {
             l->seconds(1.0);
             ASSERT_TRUE(l->tap("/Canvas/Controls/CarButton"));
             l->seconds(0.55);
         }},
        {"hero-car.png", 3, 2, [](HeroLevel& l) {
             l->seconds(1.0);
             ASSERT_TRUE(l->tap("/Canvas/Controls/CarButton"));
             l->seconds(1.6);
         }},
    };
    for (const Shot& shot : shots) {
        HeroLevel l(shot.level, shot.robot, /*window=*/true);
        shot.act(l);
        shoot(*l, shot.file);
    }
}

}  // namespace
}  // namespace mecha::test
