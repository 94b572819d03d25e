// Fights are heard: a swing that finds nobody swishes, the hero taking a
// blow clangs, an enemy going down and the hero's death each have a sound.
#include <gtest/gtest.h>

#include <functional>

#include "platform/GameplayFixture.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

namespace mecha::test {
namespace {

class FightSounds : public GameplayFixture {};

int playing(const char* clip) { return audio::Mixer::current().voicesOf(audio::findClip(clip)); }

TEST_F(FightSounds, EveryBlowAndEveryDeathIsHeard) {
    struct Case {
        const char* what;
        const char* clip;
        std::function<void(HeroController&, EnemyAI&)> act;
    };
    const Case cases[] = {
        {"a swing at nobody", "swing",
         [this](HeroController&, EnemyAI& e) {
             e.object().setPosition({0, 0, 30});
             steps(2);
             pad.hold(Control::Attack);
             steps(1);
             pad.hold(Control::Attack, false);
         }},
        {"the hero hit", "hurt", [](HeroController& h, EnemyAI& e) { h.takeDamage(10, &e.object()); }},
        {"the hero killed", "hero_down", [](HeroController& h, EnemyAI&) { h.kill(); }},
        {"an enemy killed", "enemy_down", [](HeroController&, EnemyAI& e) { e.kill(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ground(100);
        HeroController* h = hero({0, 0.05f, 0});
        EnemyAI* e = enemy({0, 0, 1.2f});
        steps(2);
        ASSERT_EQ(playing(c.clip), 0);
        c.act(*h, *e);
        steps(1);
        EXPECT_EQ(playing(c.clip), 1);
    }
}

}  // namespace
}  // namespace mecha::test
