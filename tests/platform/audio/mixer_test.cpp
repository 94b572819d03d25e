#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

namespace mecha::audio {
namespace {

TEST(Audio, EverySoundIsSynthesisedAudibleAndInRange) {
    registerSounds();
    for (const char* name : {"click", "tick", "coin", "win", "fail", "transform", "blast", "power", "music", "engine"}) {
        SCOPED_TRACE(name);
        const Clip* c = findClip(name);
        ASSERT_NE(c, nullptr);
        float peak = 0;
        for (float s : c->samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
    }
    EXPECT_GE(findClip("music")->seconds(), 4);
}

// A voice's rate: twice as fast ends in half the time and reads every other
// sample; a looped voice at a fractional rate wraps without running off the end.
TEST(Audio, RateSpeedsAVoiceUpAndLoopsWrapAtAnyRate) {
    registerSounds();
    auto mixer = Mixer::create(true);
    const Clip* coin = findClip("coin");
    uint32_t fast = mixer->play(coin, 1, false);
    mixer->setRate(fast, 2);
    mixer->pump(coin->seconds() * 0.45f);
    EXPECT_TRUE(mixer->playing(fast));
    mixer->pump(coin->seconds() * 0.1f);
    EXPECT_FALSE(mixer->playing(fast)) << "at twice the speed it ends at half the length";

    Clip ramp;
    for (int i = 0; i < 8; ++i) ramp.samples.push_back(float(i) / 8);
    uint32_t v = mixer->play(&ramp, 1, false);
    mixer->setRate(v, 2);
    // Heard through the master bus: its headroom and its look-ahead's delay.
    float out[2 * (Mixer::kLookahead + 4)] = {};
    mixer->mix(out, Mixer::kLookahead + 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(out[(Mixer::kLookahead + i) * 2], Mixer::kHeadroom * float(2 * i) / 8) << "sample " << i;
    EXPECT_FALSE(mixer->playing(v));

    const Clip* engine = findClip("engine");
    uint32_t loop = mixer->play(engine, 1, true);
    mixer->setRate(loop, 1.37f);
    std::vector<float> buf(2 * 4096);
    for (int k = 0; k < 40; ++k) {
        mixer->mix(buf.data(), 4096);
        for (float x : buf) ASSERT_TRUE(std::isfinite(x));
    }
    EXPECT_TRUE(mixer->playing(loop));
    EXPECT_EQ(engine->samples.size(), size_t(kSampleRate)) << "one second: its parts loop without a seam";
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
    mixer->pump(coin->seconds());
    EXPECT_FALSE(mixer->playing(once));
    EXPECT_TRUE(mixer->playing(looped));
    mixer->stop(looped);
    EXPECT_EQ(mixer->voices(), 0);

    // The same voice mixed at full and at a quarter listener volume (each
    // on a fresh mixer: a change of the volume ramps on a playing one).
    std::vector<float> loud(2048), quiet(2048);
    mixer = Mixer::create(true);
    mixer->play(coin, 0.8f, false);
    mixer->mix(loud.data(), 1024);
    setListenerVolume(0.25f);
    mixer = Mixer::create(true);
    mixer->play(coin, 0.8f, false);
    mixer->mix(quiet.data(), 1024);
    setListenerVolume(1);
    float l = 0, q = 0;
    for (int i = 0; i < 2048; ++i) { l += std::fabs(loud[i]); q += std::fabs(quiet[i]); }
    EXPECT_GT(l, 1);
    EXPECT_NEAR(q / l, 0.25f, 1e-3);
}

}  // namespace
}  // namespace mecha::audio
