// What a player feels on the real level scene, each with its own sound: a
// blow flashes the enemy and shakes the camera, a kill pops its coin, the
// smash throws up chunks of road, a thrown car crashes into debris.
#include <gtest/gtest.h>

#include <string>

#include "support/LevelScene.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/anim/PopIn.h"
#include "platform/character/CharacterBase.h"
#include "platform/input/Input.h"
#include "platform/render/RenderComponents.h"
#include "scenes/ScenePaths.h"

namespace mecha::test {
namespace {

// Counts the voices of the clip at this moment, not how often it has started, so the tests read it
// on the frame where the sound is due.
int playing(const char* clip) { return audio::Mixer::current().voicesOf(audio::findClip(clip)); }

// Inactive objects and those already being destroyed are left out, and the name must match in
// full.
int named(Harness& h, const std::string& name) {
    int n = 0;
    for (SceneObject* o : h.engine().liveObjects()) n += o->activeInHierarchy() && !o->destroying() && o->name() == name;
    return n;
}

TEST(Feedback, ABlowFlashesTheEnemyAndShakesTheCameraWithItsThud) {
    LevelInPlay l(2);
    l->seconds(1.0);
    SceneObject* hero = l->engine().findWithTag("Player");
    auto* enemy = l.find("/Levels/Level2/Enemies/Enemy1")->get<CharacterBase>();
    // Far more health than one blow takes, so the enemy survives, and any drop from exactly 1000
    // marks the hit.
    enemy->maxHealth = enemy->health = 1000;
    enemy->object().setPosition(hero->position() + hero->forward() * 1.2f);
    l->frames(1);
    // Silence beforehand ties the single voice counted at the end to this blow.
    ASSERT_EQ(playing("hit"), 0);
    input().setVirtualButton("Attack", true);
    // Stops on the first frame that shows damage, so flash, shake and sound are read while fresh;
    // after 30 frames without a hit the assertion below fails.
    for (int i = 0; i < 30 && enemy->health == 1000; ++i) l->frames(1);
    input().setVirtualButton("Attack", false);
    ASSERT_LT(enemy->health, 1000.0f) << "the blow landed";
    int white = 0;
    for (MeshRenderer* m : enemy->object().getAllInChildren<MeshRenderer>())
        white += m->color.r == 1 && m->color.g == 1 && m->color.b == 1;
    EXPECT_GT(white, 3) << "the body lights up";
    EXPECT_GT(FollowCamera::shakeNow(), 0.0f);
    EXPECT_LE(FollowCamera::shakeNow(), 0.1f) << "a little shake";
    EXPECT_EQ(playing("hit"), 1);
}

TEST(Feedback, AKillPopsItsCoinWithASoundOfItsOwn) {
    LevelInPlay l(2);
    l.find("/Levels/Level2/Enemies/Enemy1")->get<CharacterBase>()->kill();
    l->frames(3);
    // The search below goes by name alone, so this count also ensures there is a drop to find
    // before it is dereferenced.
    ASSERT_EQ(named(*l, "CoinDrop"), 1);
    SceneObject* drop = nullptr;
    for (SceneObject* o : l->engine().liveObjects())
        if (o->name() == "CoinDrop") drop = o;
    EXPECT_TRUE(drop->getInChildren<PopIn>()->popping());
    EXPECT_EQ(playing("coin_pop"), 1);
    EXPECT_EQ(playing("coin"), 0) << "not the pickup's chime";
}

TEST(Feedback, TheSmashThrowsUpChunksOfRoadWithItsBlast) {
    LevelInPlay l(1);  // odd levels offer the smash
    l->seconds(1.0);
    ASSERT_TRUE(l->tap(paths::MainScene::kPower1));
    l->seconds(0.55);
    ASSERT_EQ(named(*l, "SmashEffect"), 1);
    EXPECT_EQ(playing("blast"), 1);
    l->seconds(0.5);  // the chunks have come down round the robot
    SceneObject* fx = nullptr;
    for (SceneObject* o : l->engine().liveObjects())
        if (o->name() == "SmashEffect") fx = o;
    int spread = 0;
    // The rfind from position 0 is a prefix test, so numbered chunks match too; each must lie more
    // than 2 units from the effect's origin.
    for (SceneObject* c : fx->children())
        spread += c->name().rfind("Chunk", 0) == 0 && distance(c->position(), fx->position()) > 2;
    EXPECT_EQ(spread, 10);
}

TEST(Feedback, AThrownCarCrashesIntoDebrisWithItsCrash) {
    LevelInPlay l(2);
    l->seconds(1.0);
    SceneObject* hero = l->engine().findWithTag("Player");
    SceneObject* car = l.find("/Levels/Level2/PickCar1");
    // Ahead of the car and turned the same way, the hero has its back to it.
    hero->setPosition(car->position() + car->forward() * 3.4f + Vec3{0, 0.05f, 0});
    hero->setRotation(car->rotation());
    l->seconds(0.3);
    ASSERT_TRUE(l->tap(paths::MainScene::kPickButton));
    int crashes = 0;
    // Up to 360 frames, 6 s at 60 a second, ending after the frame in which debris first appears.
    for (int i = 0; i < 6 * 60 && named(*l, "Debris") == 0; ++i) {
        l->frames(1);
        // Overwritten each frame, not summed: the value kept is from the frame the debris
        // appeared, so crash and debris must coincide.
        crashes = playing("crash");
    }
    EXPECT_GT(named(*l, "Debris"), 0) << "the car came down hard somewhere in 6 s";
    EXPECT_EQ(crashes, 1);
}

}  // namespace
}  // namespace mecha::test
