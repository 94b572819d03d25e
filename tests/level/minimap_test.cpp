// The level's minimap: it turns with the view (the way the camera looks is
// up) under a north mark on the rim, and what the player must find (the key,
// the captive, the last few enemies) rides its edge when it lies beyond it.
#include <gtest/gtest.h>

#include <cmath>

#include "hero/minimap_view.h"
#include "level/LevelController.h"
#include "platform/character/CharacterBase.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Widgets.h"
#include "scenes/ScenePaths.h"
#include "support/LevelScene.h"

using namespace mecha;

namespace {

constexpr const char* kMap = "/Canvas/HUD/MiniMap";

TEST(Minimap, TheViewsHeadingIsUpAndItsRightIsRight) {
    struct Case {
        Vec3 forward;
        float heading;
    } cases[] = {{{0, 0, 1}, 0}, {{1, 0, 0}, 90}, {{0, -0.5f, -1}, 180}, {{-1, -0.3f, 0}, -90}, {{1, -1, 1}, 45}};
    const Vec3 from{10, 0, -4};
    for (const Case& c : cases) {
        const float turn = minimap::headingOf(c.forward, 0);
        EXPECT_NEAR(std::remainder(turn - c.heading, 360.f), 0, 1e-3f) << c.heading;
        // Ten metres ahead of the view is straight up the map, ten to its
        // right straight right, whatever the heading.
        const Vec3 ahead = Vec3{c.forward.x, 0, c.forward.z}.normalized(), right{ahead.z, 0, -ahead.x};
        const Vec2 up = minimap::onMap(from, from + ahead * 10, 2, turn), side = minimap::onMap(from, from + right * 10, 2, turn);
        EXPECT_NEAR(up.x, 0, 1e-3f) << c.heading;
        EXPECT_NEAR(up.y, 20, 1e-3f) << c.heading;
        EXPECT_NEAR(side.x, 20, 1e-3f) << c.heading;
        EXPECT_NEAR(side.y, 0, 1e-3f) << c.heading;
    }
    EXPECT_FLOAT_EQ(minimap::headingOf({0, -1, 0}, 33), 33) << "looking straight down keeps the last heading";
}

TEST(Minimap, AMarkerBeyondTheSquareRidesItsEdgeOnItsBearing) {
    struct Case {
        Vec2 p;
        bool moved;
        Vec2 at;
    } cases[] = {{{10, -20}, false, {10, -20}}, {{50, 0}, false, {50, 0}}, {{200, 100}, true, {50, 25}},
                 {{-30, -300}, true, {-5, -50}}, {{80, 80}, true, {50, 50}}};
    for (const Case& c : cases) {
        Vec2 p = c.p;
        EXPECT_EQ(minimap::toEdge(p, 50), c.moved) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(p.x, c.at.x, 1e-3f);
        EXPECT_NEAR(p.y, c.at.y, 1e-3f);
    }
}

struct Map : test::LevelInPlay {
    explicit Map(int n) : LevelInPlay(n) {}
    minimap_view& view() { return *find(kMap)->get<minimap_view>(); }
    Vec2 at(const std::string& rel) { return find(std::string(kMap) + "/" + rel)->get<ui::RectTransform>()->anchoredPosition; }
    // The player drags the camera round to look `yaw` degrees (0 north, 90 east).
    void face(float yaw) {
        const Vec3 f = hero()->forward();
        find("/HeroCamera")->get<FollowCamera>()->yaw = yaw - std::atan2(f.x, f.z) / kDegToRad;
        h.seconds(2);
    }
    std::vector<CharacterBase*> enemies() {
        std::vector<CharacterBase*> out;
        for (SceneObject* o : find(base() + "/Enemies")->children()) out.push_back(o->get<CharacterBase>());
        return out;
    }
};

// Facing east the map is turned a quarter: east is up, north on the left rim.
TEST(Minimap, InTheLevelTheMapTurnsWithTheCameraUnderItsNorthMark) {
    Map m(2);
    m.face(90);
    const Vec3 f = Camera::main()->object().forward();
    const float heading = std::atan2(f.x, f.z) / kDegToRad;
    ASSERT_NEAR(heading, 90, 5) << "the camera looks east";
    EXPECT_NEAR(m.view().turn(), heading, 0.5f);
    EXPECT_NEAR(m.find(std::string(kMap) + "/Plan/City")->get<ui::RectTransform>()->rotation, heading, 0.5f);
    const Vec2 north = m.at("North");
    EXPECT_LT(north.x, -0.9f * m.view().northRadius) << "looking east, north is on the left";
    EXPECT_NEAR(std::remainder(std::atan2(north.y, north.x) / kDegToRad - (90 + heading), 360.f), 0, 0.5f);
    EXPECT_NEAR(std::hypot(north.x, north.y), m.view().northRadius, 0.5f);
    // The hero's arrow turns with the map: it points the way the hero faces.
    const Vec3 hf = m.hero()->forward();
    const float arrow = m.find(std::string(kMap) + "/Plan/Hero")->get<ui::RectTransform>()->rotation;
    const Vec2 facing = minimap::onMap({}, hf, 1, heading);
    EXPECT_NEAR(std::remainder(arrow - std::atan2(facing.y, facing.x) / kDegToRad, 360.f), 0, 0.5f);

    // Folded into the car, the map follows the car's camera.
    ASSERT_TRUE(m.h.tap(paths::MainScene::kCarButton));
    m.h.seconds(2);
    const Camera* car = Camera::main();
    ASSERT_EQ(&car->object(), m.find("/CarCamera"));
    EXPECT_NEAR(std::remainder(m.view().turn() - minimap::headingOf(car->object().forward(), 0), 360.f), 0, 0.5f);
}

// Level 8: the captive's marker rides the edge towards the cage until it is
// freed; the enemies off the map show only once three or fewer are left,
// ringed, on their bearing.
TEST(Minimap, TheCaptiveAndTheLastThreeEnemiesRideTheEdgeTowardsThem) {
    Map m(8);
    m.face(180);
    minimap_view& v = m.view();
    auto bearingOk = [&](const std::string& dot, Vec3 target) {
        const Vec2 at = m.at(dot), want = minimap::onMap(m.hero()->position(), target, 1, v.turn());
        return (at.x * want.x + at.y * want.y) / (std::hypot(at.x, at.y) * std::hypot(want.x, want.y)) > 0.999f;
    };
    const std::string captive = std::string(kMap) + "/Plan/Prisoner";
    // The hero goes far up its start street: the cage (down the opposite
    // one) and the guards (round the crossing) all lie beyond the map.
    const Vec3 start = m.find(m.base() + "/Start")->position(), crossing = m.find(m.base() + "/Cage")->position();
    m.hero()->setPosition(start + (start - crossing) * 0.6f);
    m.h.frames(2);
    ASSERT_TRUE(m.active(captive));
    const Vec2 c = m.at("Plan/Prisoner");
    EXPECT_NEAR(std::max(std::fabs(c.x), std::fabs(c.y)), v.edgeReach(), 0.5f);
    EXPECT_TRUE(bearingOk("Plan/Prisoner", m.find(m.base() + "/Prisoner")->position()));

    auto e = m.enemies();
    ASSERT_GT(e.size(), 3u);
    // With more than three left, the far ones do not show.
    auto edgeDots = [&] {
        int dots = 0, rings = 0;
        for (ObjectRef d : v.enemyDots) {
            dots += d.get()->activeSelf();
            rings += d.get()->activeSelf() && d.get()->findChild("Edge")->activeSelf();
        }
        return std::pair{dots, rings};
    };
    auto [before, ringsBefore] = edgeDots();
    EXPECT_EQ(before, 0);
    EXPECT_EQ(ringsBefore, 0);
    for (size_t i = 3; i < e.size(); ++i) e[i]->kill();
    m.h.frames(2);
    auto [after, rings] = edgeDots();
    EXPECT_EQ(after, 3) << "the last three show";
    EXPECT_EQ(rings, 3) << "all three lie beyond the map from the start";
    for (size_t k = 0; k < 3; ++k) {
        // Each ringed dot is on the edge, towards one of the three.
        const std::string dot = "Plan/Dot" + std::to_string(k);
        const Vec2 p = m.at(dot);
        EXPECT_NEAR(std::max(std::fabs(p.x), std::fabs(p.y)), v.edgeReach(), 0.5f) << dot;
        bool towardsOne = false;
        for (size_t i = 0; i < 3; ++i) towardsOne = towardsOne || bearingOk(dot, e[i]->object().position());
        EXPECT_TRUE(towardsOne) << dot;
    }
    for (size_t i = 0; i < 3; ++i) e[i]->kill();
    m.h.frames(3);
    EXPECT_TRUE(LevelController::key) << "the cage opens with the last kill";
    EXPECT_FALSE(m.active(captive)) << "a freed captive needs no finding";
}

}  // namespace
