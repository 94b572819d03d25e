/*
 * Measures the synthesised clips, then steps a silent mixer by hand with pump() and mix() to check
 * voice lifetimes and loudness. Both tests call registerSounds() before looking clips up by name.
 * The listener volume is set outside the mixer object, so the test that lowers it also restores
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

namespace mecha::audio {
namespace {

TEST(Audio, EverySoundIsSynthesisedAudibleAndInRange) {
    registerSounds();
    for (const char* name : {"click", "tick", "coin", "win", "fail", "transform", "blast", "power", "music"}) {
        SCOPED_TRACE(name);
        const Clip* c = findClip(name);
        ASSERT_NE(c, nullptr);
        float peak = 0;
        // The largest absolute sample is the peak. A clip with no samples leaves it at 0 and fails
        // the lower bound.
        for (float s : c->samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
    }
    EXPECT_GE(findClip("music")->seconds(), 4);
}

TEST(Audio, SilentMixerPlaysForTheClipsLengthLoopsAndHonoursTheListenerVolume) {
    registerSounds();
    auto mixer = Mixer::create(true);
    ASSERT_TRUE(mixer->silent());
    const Clip* coin = findClip("coin");
    uint32_t once = mixer->play(coin, 1, false), looped = mixer->play(findClip("tick"), 1, true);
    EXPECT_TRUE(mixer->playing(once));
    mixer->pump(coin->seconds() * 0.5f);
    EXPECT_TRUE(mixer->playing(once));
    // This brings the total to one and a half coin lengths: the one-shot has ended, the loop has
    // not.
    mixer->pump(coin->seconds());
    EXPECT_FALSE(mixer->playing(once));
    EXPECT_TRUE(mixer->playing(looped));
    mixer->stop(looped);
    EXPECT_EQ(mixer->voices(), 0);

    // The same voice mixed at full and at a quarter listener volume.
    std::vector<float> loud(2048), quiet(2048);
    mixer->play(coin, 0.8f, false);
    mixer->mix(loud.data(), 1024);
    // Without this the first coin would still sound in the second mix and spoil the ratio.
    mixer->stopAll();
    setListenerVolume(0.25f);
    mixer->play(coin, 0.8f, false);
    mixer->mix(quiet.data(), 1024);
    setListenerVolume(1);
    float l = 0, q = 0;
    for (int i = 0; i < 2048; ++i) { l += std::fabs(loud[i]); q += std::fabs(quiet[i]); }
    // This rules out silence, which would make the ratio below meaningless.
    EXPECT_GT(l, 1);
    EXPECT_NEAR(q / l, 0.25f, 1e-3);
}

}  // namespace
}  // namespace mecha::audio
