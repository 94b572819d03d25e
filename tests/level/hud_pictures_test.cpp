// Pictures of the fight's and the way's marks at a phone's 2400 x 1080: the
// health bars over the enemies being fought, and the heading-up minimap with
// the captive, the last three enemies and the key riding its edge. Needs a
// display (the suite runs under xvfb-run); skipped elsewhere. With
// MECHA_SHOTS_DIR set the pictures are written there
// (scripts/hud-screenshots keeps docs/screenshots/ current).
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Harness.h"
#include "platform/character/CharacterBase.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderComponents.h"
#include "scenes/ScenePaths.h"
#include "state/PrefKeys.h"
#include "support/Shots.h"
#include "world/EnemyHealthBars.h"

namespace mecha::test {
namespace {

// The level in play on a phone-sized window, 2 s after its briefing.
struct Phone {
    explicit Phone(int level) : h(defaultAssetDir(), false, true, 2400, 1080) {
        prefs().setInt(keys::CurrentLevel, level);
        prefs().setInt(keys::CurrentItemInPlay, 0);
        EXPECT_TRUE(h.load("MainScene")) << h.engine().fatalError();
        h.frames(2);
        EXPECT_TRUE(h.tap(paths::MainScene::kInstructionContinue));
        h.seconds(0.3);
        base = "/Levels/Level" + std::to_string(level);
    }
    SceneObject* hero() { return h.engine().findWithTag("Player"); }
    std::vector<CharacterBase*> enemies() {
        std::vector<CharacterBase*> out;
        for (SceneObject* o : h.find(base + "/Enemies")->children()) out.push_back(o->get<CharacterBase>());
        return out;
    }
    // The player drags the camera to look `yaw` degrees (0 north, 90 east).
    void look(float yaw) {
        const Vec3 f = hero()->forward();
        h.find(paths::MainScene::kHeroCamera)->get<FollowCamera>()->yaw = yaw - std::atan2(f.x, f.z) / kDegToRad;
    }
    Harness h;
    std::string base;
};

bool haveDisplay() {
    if (!std::getenv("DISPLAY")) return false;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    return true;
}

TEST(HudPictures, HealthBarsOverTheEnemiesInAFight) {
    if (!haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    Phone p(2);
    auto e = p.enemies();
    ASSERT_GE(e.size(), 3u);
    // The hero comes up the street from the south towards the guards at the
    // crossing, who have taken a few blows each; the camera looks up the street.
    Vec3 mid{};
    for (auto* c : e) mid = mid + c->object().position() * (1.0f / float(e.size()));
    p.hero()->setPosition({-24, 0.1f, mid.z - 14});
    p.hero()->setRotation(Quat::euler(0, 0, 0));
    p.look(0);
    p.h.seconds(0.8);
    const float left[] = {0.7f, 0.35f, 0.9f};
    for (size_t i = 0; i < 3; ++i) e[i]->takeDamage(e[i]->maxHealth * (1 - left[i]));
    p.h.seconds(0.4);
    EXPECT_EQ(p.h.find("/Canvas/HUD/EnemyBars")->get<EnemyHealthBars>()->bars().size(), 3u);
    shoot(p.h, "hud-enemy-health-bars-2400x1080.png");
}

TEST(HudPictures, TheHeadingUpMinimapWithItsEdgeMarkers) {
    if (!haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    {
        // Level 8, three guards left, far away behind the hero; the cage down the other street.
        Phone p(8);
        auto e = p.enemies();
        ASSERT_GT(e.size(), 3u);
        for (size_t i = 3; i < e.size(); ++i) e[i]->kill();
        const Vec3 start = p.h.find(p.base + "/Start")->position(), cage = p.h.find(p.base + "/Cage")->position();
        p.hero()->setPosition(start + (start - cage) * 0.6f);
        p.look(60);
        p.h.seconds(0.8);
        shoot(p.h, "hud-minimap-heading-up-2400x1080.png");
    }
    {
        // Level 15: the key beyond the map, the camera looking south-west.
        Phone p(15);
        p.look(-135);
        p.h.seconds(0.8);
        shoot(p.h, "hud-minimap-key-2400x1080.png");
    }
}

}  // namespace
}  // namespace mecha::test
