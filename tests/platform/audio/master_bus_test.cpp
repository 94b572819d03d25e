// The master bus and the voices' ramps, heard through the null device: no
// pile of voices clips or passes -1 dBTP, a third copy of a clip within 50 ms
// is turned away, and no stop, volume change, sound switch or pause clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "AudioMeasure.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

namespace mecha::audio {
namespace {

using audiomeasure::Sound;

// Mixes `seconds` of the mixer's sound a frame (735 samples) at a time; the first channel.
std::vector<float> listen(Mixer& m, double seconds) {
    std::vector<float> out, frame(2 * 735);
    for (int f = 0; f < int(seconds * 60 + 0.5); ++f) {
        m.mix(frame.data(), 735);
        for (int i = 0; i < 735; ++i) out.push_back(frame[size_t(i) * 2]);
    }
    return out;
}

Clip sine(float hz, float seconds, float amplitude, ClipRole role = ClipRole::fixed) {
    Clip c;
    c.role = role;
    for (int i = 0; i < int(seconds * kSampleRate); ++i)
        c.samples.push_back(amplitude * std::sin(6.2831853f * hz * float(i) / kSampleRate));
    return c;
}

TEST(MasterBus, MusicEngineAndTenEffectsAtOnceNeitherClipNorPassMinusOneDbtp) {
    registerSounds();
    auto m = Mixer::create(true);
    m->play(findClip("music"), 1, true);
    uint32_t engine = m->play(findClip("engine"), 1, true);
    m->setRate(engine, 2.1f);
    std::vector<float> heard = listen(*m, 0.5);
    for (const char* fx : {"transform", "crash", "hit", "blast", "coin", "power", "win", "fail", "key", "coin_pop"})
        m->play(findClip(fx), 1, false);
    std::vector<float> pile = listen(*m, 2);
    heard.insert(heard.end(), pile.begin(), pile.end());
    const auto f = audiomeasure::measure(audiomeasure::monoSound(heard));
    std::cout << audiomeasure::formatFigures(f);
    EXPECT_EQ(f.clipped, 0);
    EXPECT_LE(f.truePeakDbtp, -1.0);
    EXPECT_GT(f.truePeakDbtp, -6.0) << "the limiter holds the peak at its ceiling, not far under it";
}

TEST(MasterBus, AThirdCopyOfAClipWithinFiftyMillisecondsIsTurnedAway) {
    registerSounds();
    auto m = Mixer::create(true);
    const Clip* hit = findClip("hit");
    int started = 0;
    for (int i = 0; i < 5; ++i) started += m->play(hit, 1, false) != 0;
    EXPECT_EQ(started, Mixer::kCopiesIn50ms);
    EXPECT_EQ(m->voicesOf(hit), Mixer::kCopiesIn50ms);
    EXPECT_NE(m->play(findClip("coin"), 1, false), 0u) << "another clip is not held back";
    m->pump(0.06f);
    EXPECT_NE(m->play(hit, 1, false), 0u) << "50 ms later a copy starts again";
}

// A steady low tone, then each way of changing its level: none of them
// leaves a jump in the signal.
TEST(MasterBus, NoStopVolumeChangeSoundSwitchOrPauseClicks) {
    const Clip tone = sine(110, 2, 0.8f);
    struct Case {
        const char* name;
        std::function<void(Mixer&, uint32_t)> change;
    };
    const Case cases[] = {
        {"stop", [](Mixer& m, uint32_t v) { m.stop(v); }},
        {"stop all", [](Mixer& m, uint32_t) { m.stopAll(); }},
        {"volume down", [](Mixer& m, uint32_t v) { m.setVolume(v, 0.1f); }},
        {"volume up", [](Mixer& m, uint32_t v) { m.setVolume(v, 1); }},
        {"sound switch off", [](Mixer&, uint32_t) { setListenerVolume(0); }},
        {"pause", [](Mixer& m, uint32_t) { m.setPaused(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Mixer::create(true);
        uint32_t v = m->play(&tone, 0.5f, true);
        std::vector<float> heard = listen(*m, 0.3);
        c.change(*m, v);
        // Half a frame after the change, so a cut would fall inside a block.
        std::vector<float> half(2 * 367);
        m->mix(half.data(), 367);
        for (int i = 0; i < 367; ++i) heard.push_back(half[size_t(i) * 2]);
        std::vector<float> after = listen(*m, 0.3);
        heard.insert(heard.end(), after.begin(), after.end());
        setListenerVolume(1);
        EXPECT_EQ(audiomeasure::clicks(audiomeasure::monoSound(heard)), 0);
    }
}

TEST(MasterBus, AVoiceStoppedBeforeItWasHeardMakesNoSound) {
    const Clip tone = sine(220, 1, 0.8f);
    auto m = Mixer::create(true);
    uint32_t v = m->play(&tone, 1, false);
    m->stop(v);
    EXPECT_EQ(m->voices(), 0);
    for (float x : listen(*m, 0.1)) ASSERT_EQ(x, 0.0f);
}

// Music steps back under a jingle and comes back after it: the music's own
// band (a low tone) loses about 9 dB while a high jingle plays.
TEST(MasterBus, MusicDucksUnderAJingle) {
    const Clip music = sine(150, 4, 0.5f, ClipRole::music);
    const Clip jingle = sine(3000, 1, 0.5f, ClipRole::jingle);
    auto band = [](const std::vector<float>& x) {  // the music's band alone
        return audiomeasure::energy(audiomeasure::lowpass(audiomeasure::monoSound(x), 400));
    };
    auto m = Mixer::create(true);
    m->play(&music, 1, true);
    const double alone = band(listen(*m, 0.5));
    m->play(&jingle, 1, false);
    listen(*m, 0.2);
    const double under = band(listen(*m, 0.5));
    listen(*m, 1.5);
    const double back = band(listen(*m, 0.5));
    EXPECT_LT(10 * std::log10(under / alone), -6);
    EXPECT_NEAR(10 * std::log10(back / alone), 0, 0.5);
}

// A track stopped and played again goes on where it stopped, fading in,
// rather than starting again from its first bar.
TEST(MasterBus, MusicGoesOnWhereItStopped) {
    Clip ramp;
    ramp.role = ClipRole::music;
    for (int i = 0; i < 10 * kSampleRate; ++i) ramp.samples.push_back(0.1f + 0.8f * float(i) / (10 * kSampleRate));
    auto m = Mixer::create(true);
    uint32_t v = m->play(&ramp, 1, true);
    listen(*m, 3);
    m->stop(v);
    listen(*m, 1);
    EXPECT_EQ(m->voices(), 0);
    m->play(&ramp, 1, true);
    std::vector<float> again = listen(*m, 1);
    EXPECT_LT(std::fabs(again[0]), 0.01f) << "it fades in";
    // A second in, at full gain: the ramp's value some 4.5 s in, not 1 s in.
    const float expected = (0.1f + 0.8f * 4.5f / 10) * Mixer::kHeadroom;
    EXPECT_NEAR(again.back(), expected, 0.03f);
}

}  // namespace
}  // namespace mecha::audio
