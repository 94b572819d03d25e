// The rescue as the player meets it: the camera turns to the cage as it
// opens, with its sound, while the world holds; and fighting beside the cage
// the camera never tips over the hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "support/LevelScene.h"
#include "support/Shots.h"
#include "platform/input/Input.h"
#include "level/EnemyKillTally.h"
#include "level/LevelState.h"
#include "level/Objectives.h"
#include "level/level_setting.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/CharacterBase.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderComponents.h"

namespace mecha::test {
namespace {

constexpr int kRescueLevel = 8;

// Degrees between where the drawing camera looks and the way to `at`.
float offView(Vec3 at) {
    const SceneObject& cam = Camera::main()->object();
    const Vec3 to = (at - cam.position()).normalized();
    return std::acos(std::clamp(dot(to, cam.forward()), -1.0f, 1.0f)) / kDegToRad;
}

TEST(Rescue, TheCameraShowsTheCageOpeningWithItsSoundWhileTheWorldHolds) {
    LevelInPlay l(kRescueLevel);
    const std::string base = l.base();
    SceneObject* cage = l.find(base + "/Cage");
    ASSERT_NE(cage, nullptr);
    const Vec3 cageAt = cage->position() + Vec3{0, 1.3f, 0};
    // The hero fights well away from the cage, looking away from it.
    SceneObject* hero = l.hero();
    const Vec3 away = Vec3{cage->position().x - hero->position().x, 0, cage->position().z - hero->position().z}.normalized();
    hero->setPosition(cage->position() - away * 24.0f + Vec3{0, 0.1f, 0});
    hero->setRotation(Quat::lookRotation(away * -1.0f));
    auto* follow = Camera::main()->object().get<FollowCamera>();
    const Vec3 f = Camera::main()->object().forward();
    follow->yaw += (std::atan2(-away.x, -away.z) - std::atan2(f.x, f.z)) / kDegToRad;  // the camera looks that way too
    l->seconds(1);
    ASSERT_GT(offView(cageAt), 60) << "the cage is in view already";
    // One guard is left standing when the target is reached (as a straggler
    // from elsewhere would be).
    std::vector<CharacterBase*> guards;
    for (SceneObject* o : l.find(base + "/Enemies")->children()) guards.push_back(o->get<CharacterBase>());
    ASSERT_GE(guards.size(), 2u);
    level_setting::enemies_count = EnemyKillTally::kill + int(guards.size()) - 1;
    for (size_t i = 0; i + 1 < guards.size(); ++i) guards[i]->kill();
    l->frames(1);
    ASSERT_FALSE(cage->activeInHierarchy());
    auto* sound = l.find(base + "/Prisoner")->get<AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->clip.name, "cage");
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_NE(l->engine().find("CageOpen"), nullptr) << "no bars falling where the cage stood";
    // Nobody fights while the player looks at the cage (the truce holds the
    // enemies and the robot, as behind the briefing).
    EXPECT_TRUE(LevelState::truce());
    // Within half a second the camera looks at the cage, from a few metres off it, and holds there.
    l->seconds(0.5);
    for (int i = 0; i < 60; ++i) {
        EXPECT_LT(offView(cageAt), 5) << "frame " << i;
        EXPECT_LT(distance(Camera::main()->object().position(), cageAt), 12) << "frame " << i;
        l->frames(1);
    }
    EXPECT_TRUE(LevelState::truce());
    // Then back to the hero, the world going on.
    l->seconds(1.5);
    EXPECT_FALSE(LevelState::revealing);
    EXPECT_EQ(FollowCamera::showingNow(), 0);
    EXPECT_LT(offView(hero->position() + Vec3{0, 2, 0}), 5);
}

// The hero with its back on the cage and the camera wanting to stand behind
// it, inside the cage: the camera rises and swings round, never steeper than
// 70 degrees, and once the hero steps away it is back where the player set it.
TEST(Rescue, BesideTheCageTheCameraNeverTipsOverTheHeroAndComesBack) {
    LevelInPlay l(kRescueLevel);
    SceneObject* cage = l.find(l.base() + "/Cage");
    SceneObject* hero = l.hero();
    auto* follow = Camera::main()->object().get<FollowCamera>();
    ASSERT_TRUE(cage && follow);
    const Vec3 out = Vec3{hero->position().x - cage->position().x, 0, hero->position().z - cage->position().z}.normalized();
    auto stand = [&](float metres) {
        hero->setPosition(cage->position() + out * metres + Vec3{0, 0.1f, 0});
        hero->setRotation(Quat::lookRotation(out));
        if (auto* body = hero->get<Rigidbody>()) body->setVelocity({});
    };
    auto pitch = [&] {
        const Vec3 d = hero->position() + Vec3{0, follow->lookHeight, 0} - follow->object().position();
        return -std::atan2(d.y, std::hypot(d.x, d.z)) / kDegToRad;
    };
    // Free, 15 m out: where the player's camera stands, seen from the hero.
    stand(15);
    const Vec3 f = follow->object().forward();
    follow->yaw += (std::atan2(out.x, out.z) - std::atan2(f.x, f.z)) / kDegToRad;  // behind it, looking away from the cage
    l->seconds(2);
    const Vec3 chosen = follow->object().position() - hero->position();
    // Backed on the bars.
    stand(2.3f);
    float steepest = 0;
    for (int i = 0; i < 120; ++i) {
        l->frames(1);
        steepest = std::max(steepest, pitch());
    }
    EXPECT_LE(steepest, 70) << "it looks straight down on the hero";
    EXPECT_GT(follow->currentDistance(), 2) << "in the hero's head";
    stand(15);
    l->seconds(3);
    EXPECT_LT(distance(follow->object().position() - hero->position(), chosen), 0.3f) << "not back where it was";
}

// Pictures: the cage opening as the camera shows it, the camera beside the
// shut cage with the hero backed on its bars, and the robot in the city's
// narrowest street (x = -24 between z = 31.5 and 46.5, 14.3 m from tower to
// tower) by a lamp post. At 2400x1080 into MECHA_SHOTS_DIR when it is set
// (scripts/rescue-screenshots); the suite draws the one beside the cage, small.
TEST(RescuePictures, TheCageOpeningTheCameraBesideItAndTheNarrowestStreet) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    const bool full = std::getenv("MECHA_SHOTS_DIR") != nullptr;
    struct Shot {
        const char* file;
        int level;
        void (*act)(LevelScene&);
    };
    auto stand = [](LevelScene& l, Vec3 at, Vec3 facing) {
        SceneObject* hero = l.hero();
        hero->setPosition(at);
        hero->setRotation(Quat::lookRotation(facing));
        if (auto* body = hero->get<Rigidbody>()) body->setVelocity({});
        auto* follow = Camera::main()->object().get<FollowCamera>();
        const Vec3 f = Camera::main()->object().forward();
        follow->yaw += (std::atan2(facing.x, facing.z) - std::atan2(f.x, f.z)) / kDegToRad;
    };
    static decltype(stand) place = stand;
    const Shot shots[] = {
        {"rescue-cage-opening.png", kRescueLevel, [](LevelScene& l) {
             SceneObject* cage = l.find(l.base() + "/Cage");
             const Vec3 in = Vec3{cage->position().x - l.hero()->position().x, 0,
                                  cage->position().z - l.hero()->position().z}.normalized();
             place(l, cage->position() - in * 14.0f + Vec3{0, 0.1f, 0}, in);
             l->seconds(1);
             for (SceneObject* o : l.find(l.base() + "/Enemies")->children()) o->get<CharacterBase>()->kill();
             l->seconds(0.8);
         }},
        {"camera-beside-cage.png", kRescueLevel, [](LevelScene& l) {
             SceneObject* cage = l.find(l.base() + "/Cage");
             const Vec3 out = Vec3{l.hero()->position().x - cage->position().x, 0,
                                   l.hero()->position().z - cage->position().z}.normalized();
             l.hero()->get<CharacterBase>()->maxHealth = l.hero()->get<CharacterBase>()->health = 1e6f;
             place(l, cage->position() + out * 2.3f + Vec3{0, 0.1f, 0}, out);
             l->seconds(2);
         }},
        {"camera-narrowest-street.png", 2, [](LevelScene& l) {
             l.hero()->get<CharacterBase>()->maxHealth = l.hero()->get<CharacterBase>()->health = 1e6f;
             place(l, {-21.5f, 0.4f, 34}, {0, 0, 1});
             input().setVirtualAxis("Vertical", 1);
             l->seconds(1.2);
             input().setVirtualAxis("Vertical", 0);
             l->seconds(0.6);
         }},
    };
    for (const Shot& shot : shots) {
        if (!full && std::string(shot.file) != "camera-beside-cage.png") continue;
        SCOPED_TRACE(shot.file);
        LevelScene l({shot.level, 0, 0, /*window=*/true, full ? 2400 : 1280, full ? 1080 : 720});
        l->frames(2);
        ASSERT_TRUE(l->tap(paths::MainScene::kInstructionContinue));
        l->seconds(0.3);
        shot.act(l);
        ASSERT_NO_FATAL_FAILURE(shoot(*l, shot.file));
    }
}

}  // namespace
}  // namespace mecha::test
