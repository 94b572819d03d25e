// How a level sounds from its first frame: the fight music waits for the
// player's Continue without a blip of it at the start.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/scene/SceneObject.h"

namespace mecha::test {
namespace {

TEST(LevelSounds, TheFightMusicIsNotHeardBeforeContinueNotEvenForAFrame) {
    Harness h;
    ASSERT_TRUE(h.load("MainScene"));
    auto* music = h.find("/BattleMusic")->get<AudioSource>();
    const audio::Clip* clip = audio::findClip(music->clip.name);
    for (int f = 0; f < 10; ++f) {
        EXPECT_EQ(audio::Mixer::current().voicesOf(clip), 0) << "frame " << f;
        h.frames(1);
    }
    ASSERT_TRUE(h.tap("/Canvas/InstructionPanel/Box/Continue"));
    h.frames(1);
    EXPECT_EQ(audio::Mixer::current().voicesOf(clip), 1);
}

}  // namespace
}  // namespace mecha::test
