// The health bars over the enemies in a fight: when one shows and when it
// goes, and where it stands on the screen.
#include <gtest/gtest.h>

#include "platform/character/CharacterBase.h"
#include "platform/render/Mat4.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiMesh.h"
#include "support/LevelScene.h"
#include "world/EnemyHealthBars.h"

using namespace mecha;

namespace {

TEST(EnemyHealthBars, ABarShowsFromABlowUntilAFewSecondsUntouched) {
    constexpr float show = EnemyHealthBars::kShowFor, fade = EnemyHealthBars::kFade;
    struct Case {
        float health, since;
        bool dead;
        float opacity;
        const char* why;
    } cases[] = {
        {100, 0, false, 0, "at full health: nothing to tell"},
        {100, 1e9f, false, 0, "never hit"},
        {60, 0, false, 1, "just hit"},
        {60, show - fade - 0.1f, false, 1, "still in the fight"},
        {60, show - fade / 2, false, 0.5f, "fading out"},
        {60, show, false, 0, "a few seconds untouched"},
        {60, 30, false, 0, "long untouched"},
        {0, 0, true, 0, "dead"},
        {-20, 0, false, 0, "emptied by the blow, dead at the next step"},
    };
    for (const Case& c : cases) EXPECT_NEAR(EnemyHealthBars::opacity(c.health, 100, c.since, c.dead), c.opacity, 1e-4f) << c.why;
}

struct Fight : test::LevelInPlay {
    Fight() : LevelInPlay(2) {}
    EnemyHealthBars& bars() { return *find("/Canvas/HUD/EnemyBars")->get<EnemyHealthBars>(); }
    std::vector<CharacterBase*> enemies() {
        std::vector<CharacterBase*> out;
        for (SceneObject* o : find(base() + "/Enemies")->children()) out.push_back(o->get<CharacterBase>());
        return out;
    }
};

// Only the enemy hit has a bar, over its head where the camera sees it, its
// fill the health left; it goes a few seconds after the last blow, whatever
// the blow was.
TEST(EnemyHealthBars, OnlyTheEnemyHitHasABarOverItsHeadAndItGoesWhenLeftAlone) {
    Fight f;
    auto e = f.enemies();
    ASSERT_GE(e.size(), 3u);
    f.h.frames(2);
    EXPECT_TRUE(f.bars().bars().empty()) << "nobody hurt, no bars";
    CharacterBase* hit = e[0];
    // The hero stands a few metres in front of it, the camera behind the hero.
    const Vec3 at = hit->object().position();
    f.hero()->setPosition(at + Vec3{0, 0, -7});
    f.hero()->setRotation(Quat::euler(0, 0, 0));
    f.h.seconds(1.5);
    hit->takeDamage(hit->maxHealth * 0.4f);
    f.h.frames(1);
    ASSERT_EQ(f.bars().bars().size(), 1u);
    EXPECT_EQ(f.bars().bars()[0].enemy, &hit->object());
    EXPECT_NEAR(f.bars().bars()[0].fill, hit->health / hit->maxHealth, 1e-4f);

    // On screen: the frame, the health left and the health lost, centred on
    // the enemy and above its head.
    const Vec2 screen{1280, 720};
    std::vector<ui::QuadGraphic::Quad> quads;
    f.bars().quads({0, 0}, screen, quads);
    ASSERT_EQ(quads.size(), 3u);
    const Camera* cam = Camera::main();
    const SceneObject& co = cam->object();
    const Mat4 vp = Mat4::perspective(cam->fieldOfView * kDegToRad, screen.x / screen.y, cam->nearClip, cam->farClip) *
                    Mat4::view(co.drawnPosition(), co.right(), co.up(), co.forward());
    auto onScreen = [&](Vec3 p) {
        const Vec3 n = vp.transformPoint(p);
        return Vec2{(n.x + 1) * 0.5f * screen.x, (n.y + 1) * 0.5f * screen.y};
    };
    const Vec2 head = onScreen(hit->object().drawnPosition() + Vec3{0, 2, 0});
    const Vec2 mid = (quads[0].lo + quads[0].hi) * 0.5f;
    EXPECT_NEAR(mid.x, head.x, 2);
    EXPECT_GT(mid.y, head.y) << "over the head";
    EXPECT_LT(mid.y, head.y + 80) << "close over it";
    const float inner = quads[1].hi.x - quads[1].lo.x + quads[2].hi.x - quads[2].lo.x;
    EXPECT_NEAR((quads[1].hi.x - quads[1].lo.x) / inner, 0.6f, 0.02f) << "the fill shows the health left";

    // A blow to the other enemy, a while later: each bar keeps its own time.
    f.h.seconds(2.5);
    e[1]->takeDamage(10);
    f.h.seconds(2);
    ASSERT_EQ(f.bars().bars().size(), 1u) << "the first one, four and a half seconds untouched, is gone";
    EXPECT_EQ(f.bars().bars()[0].enemy, &e[1]->object());
    e[1]->kill();
    f.h.frames(2);
    EXPECT_TRUE(f.bars().bars().empty()) << "a dead enemy has no bar";

    // A power's hit box takes its 50 straight off the health, past takeDamage: still a blow.
    e[2]->health -= e[2]->maxHealth * 0.3f;
    f.h.frames(1);
    ASSERT_EQ(f.bars().bars().size(), 1u);
    EXPECT_EQ(f.bars().bars()[0].enemy, &e[2]->object());
    f.h.seconds(EnemyHealthBars::kShowFor + 0.2);
    EXPECT_TRUE(f.bars().bars().empty());
}

}  // namespace
