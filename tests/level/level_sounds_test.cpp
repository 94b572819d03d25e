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

// Into a level and back: the menu's track fades out, the fight's fades in at
// Continue, and back on the menu the menu's track goes on where it stopped
// (the fade-out's half second on), not from its first bar.
TEST(LevelSounds, TheMenusTrackGoesOnWhereItStoppedAfterALevel) {
    Harness h;
    ASSERT_TRUE(h.load("MainMenu"));
    h.seconds(4);
    auto* menu = h.engine().findWithTag("Music")->get<AudioSource>();
    ASSERT_TRUE(menu->isPlaying());
    const double left = menu->time();
    ASSERT_GT(left, 3.5);
    ASSERT_TRUE(h.load("MainScene"));
    h.frames(1);
    ASSERT_TRUE(h.tap("/Canvas/InstructionPanel/Box/Continue"));
    h.seconds(3);
    EXPECT_GT(h.find("/BattleMusic")->get<AudioSource>()->time(), 2.5);
    ASSERT_TRUE(h.tap("/Canvas/HUD/PauseButton"));
    ASSERT_TRUE(h.tap("/Canvas/PausePanel/Box/Home"));
    h.frames(2);
    ASSERT_EQ(h.engine().sceneName(), "MainMenu");
    ASSERT_TRUE(menu->isPlaying());
    EXPECT_NEAR(menu->time(), left + 0.5, 0.2);
}

}  // namespace
}  // namespace mecha::test
