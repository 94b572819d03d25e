// The synthesised clips judged as a listener would, by the numbers: clean
// ends, no aliasing, no hiss, weight that survives a phone's speaker, blows
// and rewards in balance, variety from take to take, and the two tracks.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "AudioMeasure.h"
#include "platform/audio/ClipCache.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

namespace mecha::audio {
namespace {

using audiomeasure::Sound;

Sound asSound(const Clip& c, float volume = 1) {
    Sound s = audiomeasure::monoSound(c.samples);
    for (float& x : s.samples) x *= volume;
    return s;
}

// The clip as the game plays it: through the mixer (its headroom, a rate, a volume).
Sound played(const char* name, float volume, float rate = 1, double seconds = 0) {
    auto m = Mixer::create(true);
    const Clip* c = findClip(name);
    uint32_t v = m->play(c, volume, seconds > 0);
    m->setRate(v, rate);
    const int frames = int((seconds > 0 ? seconds : c->seconds() / rate + 0.1) * kSampleRate);
    std::vector<float> stereo(size_t(frames) * 2), mono(static_cast<size_t>(frames));
    m->mix(stereo.data(), frames);
    for (int i = 0; i < frames; ++i) mono[size_t(i)] = stereo[size_t(i) * 2];
    return audiomeasure::monoSound(mono);
}

// Each clip as "name role takes hash" (FNV-1a over its sample bits), one a line.
std::string fingerprints() {
    std::string out;
    for (const std::string& name : clipNames()) {
        const Clip* c = findClip(name);
        uint64_t h = 1469598103934665603ull;
        for (float x : c->samples) {
            uint32_t bits;
            std::memcpy(&bits, &x, 4);
            h = (h ^ bits) * 1099511628211ull;
        }
        out += name + " " + std::to_string(int(c->role)) + " " + std::to_string(c->takes.size()) + " " +
               std::to_string(h) + "\n";
    }
    return out;
}

// A build's clips kept on disk read back as they were made, role and every
// sample; a file damaged, cut short or of another kind reads as missing (and
// is made again), never as sound.
TEST(ClipCache, ReadsBackWhatWasWrittenAndTakesNothingFromADamagedFile) {
    registerSounds();
    ClipMap made;
    for (const std::string& name : clipNames()) made[name] = *findClip(name);
    const std::string path = ::testing::TempDir() + "clips-cache-test.bin";
    ASSERT_TRUE(clipcache::write(path, made));
    ClipMap back;
    ASSERT_TRUE(clipcache::read(path, back));
    ASSERT_EQ(back.size(), made.size());
    for (const auto& [name, clip] : made) {
        EXPECT_EQ(back[name].role, clip.role) << name;
        EXPECT_TRUE(back[name].samples == clip.samples) << name;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    std::string flipped = whole;
    flipped[flipped.size() / 2] ^= 0x10;
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {{"a flipped bit", flipped}, {"cut in half", whole.substr(0, whole.size() / 2)},
                   {"empty", ""}, {"another kind of file", "MCPB" + whole.substr(4)}};
    for (const auto& d : damaged) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << d.bytes;
        ClipMap untouched{{"kept", Clip{}}};
        EXPECT_FALSE(clipcache::read(path, untouched)) << d.what;
        EXPECT_EQ(untouched.size(), 1u) << d.what;
    }
    std::remove(path.c_str());
}

// A window run has its clips made by workers while the window opens: every
// name is known before they are done, and each comes out bit for bit as made
// at once (made here by a child process that has made none yet either).
TEST(Clips, MadeByWorkersEveryClipIsNamedAtOnceAndComesOutTheSame) {
    if (!clipNames().empty()) GTEST_SKIP() << "this process has made its clips already";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        registerSounds();
        const std::string f = fingerprints();
        _exit(write(pipeFds[1], f.data(), f.size()) == ssize_t(f.size()) ? 0 : 1);
    }
    close(pipeFds[1]);
    makeLongClipsInBackground(true);
    registerSounds();
    const std::vector<std::string> named = clipNames();  // before any is waited for
    std::string atOnce;
    char buf[4096];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) atOnce.append(buf, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(named, clipNames());
    EXPECT_EQ(fingerprints(), atOnce);
    const Clip* hit = findClip("hit");
    ASSERT_EQ(hit->takes.size(), 2u);
    EXPECT_EQ(hit->takes[1], findClip("hit.3"));
    makeLongClipsInBackground(false);
}

TEST(Clips, EveryOneShotStartsAndEndsWithoutAClick) {
    registerSounds();
    for (const std::string& name : clipNames()) {
        const Clip* c = findClip(name);
        if (name == "engine" || c->role == ClipRole::music) continue;  // loops: their seam is their own test
        SCOPED_TRACE(name);
        std::vector<float> padded(2205, 0.0f);
        padded.insert(padded.end(), c->samples.begin(), c->samples.end());
        padded.insert(padded.end(), 2205, 0.0f);
        EXPECT_LT(std::fabs(c->samples.back()), 1e-3f) << "it ends at silence";
        EXPECT_EQ(audiomeasure::clicks(audiomeasure::monoSound(padded)), 0);
    }
}

TEST(Clips, LoopsGoRoundWithoutASeam) {
    registerSounds();
    for (const char* name : {"engine", "music", "fight"}) {
        SCOPED_TRACE(name);
        const Clip* c = findClip(name);
        std::vector<float> twice(c->samples.end() - 4410, c->samples.end());
        twice.insert(twice.end(), c->samples.begin(), c->samples.begin() + 4410);
        std::vector<double> at;
        EXPECT_EQ(audiomeasure::clicks(audiomeasure::monoSound(twice), &at), 0) << (at.empty() ? 0 : at[0]) - 0.1 << " s from the seam";
    }
}

// Held square notes of the coin chime: everything that is not one of their
// harmonics (folded-back partials) stays 40 dB under the loudest.
TEST(Clips, TonesAreBandLimited) {
    registerSounds();
    struct Case {
        const char* clip;
        double at;  // seconds: inside a held note
    };
    for (const Case& k : {Case{"coin", 0.11}, Case{"coin", 0.2}}) {
        SCOPED_TRACE(k.clip);
        const Sound s = asSound(*findClip(k.clip));
        const size_t n = 4096;
        const auto p = audiomeasure::powerSpectrum(s, size_t(k.at * s.rate), n);
        const double bin = double(s.rate) / double(n);
        double peak = 0;
        for (double v : p) peak = std::max(peak, v);
        // The notes sounding: every bin within 40 dB of the peak below 1 kHz
        // and their harmonics; anything else loud is aliasing.
        std::vector<double> fundamentals;
        for (size_t i = 2; i < p.size(); ++i)
            if (p[i] > peak * 1e-2 && p[i] >= p[i - 1] && p[i] >= p[i + 1] && fundamentals.size() < 8) {
                bool harmonic = false;
                for (double f : fundamentals) harmonic |= std::fabs(std::remainder(double(i) * bin, f)) < 4 * bin;
                if (!harmonic) fundamentals.push_back(double(i) * bin);
            }
        ASSERT_FALSE(fundamentals.empty());
        int stray = 0;
        for (size_t i = size_t(60 / bin); i < p.size(); ++i) {
            bool harmonic = false;
            for (double f : fundamentals) harmonic |= std::fabs(std::remainder(double(i) * bin, f)) < 5 * bin;
            if (!harmonic && p[i] > peak * 1e-4) ++stray;
        }
        EXPECT_EQ(stray, 0);
    }
}

// Noise is low-passed near 8 kHz: hits and crashes do not hiss.
TEST(Clips, NoiseHasNoHissAboveTenKilohertz) {
    registerSounds();
    for (const char* name : {"hit", "hit.2", "hit.3", "crash", "crash.2", "crash.3", "blast", "hurt", "swing"}) {
        SCOPED_TRACE(name);
        const Sound s = asSound(*findClip(name));
        double high = 0, all = 0;
        for (size_t at = 0; at + 4096 <= s.samples.size(); at += 4096) {
            const auto p = audiomeasure::powerSpectrum(s, at, 4096);
            for (size_t i = 0; i < p.size(); ++i) {
                all += p[i];
                if (double(i) * s.rate / 4096.0 > 10000) high += p[i];
            }
        }
        EXPECT_LT(10 * std::log10(high / all), -25);
    }
}

// Through a phone's speaker (a 300 Hz high-pass) the engine, the blows and
// the music lose at most 6 LU: their weight lies where the speaker plays.
TEST(Clips, BlowsEngineAndMusicCarryWeightAPhoneCanPlay) {
    registerSounds();
    struct Case {
        const char* clip;
        float rate;
    };
    for (const Case& k : {Case{"engine", 0.8f}, Case{"engine", 2.1f}, Case{"hit", 1}, Case{"hit.2", 1}, Case{"hit.3", 1},
                          Case{"crash", 1}, Case{"hurt", 1}, Case{"music", 1}, Case{"fight", 1}}) {
        SCOPED_TRACE(std::string(k.clip) + " at " + std::to_string(k.rate));
        const bool loops = std::string(k.clip) == "engine" || findClip(k.clip)->role == ClipRole::music;
        const Sound s = played(k.clip, 1, k.rate, loops ? 3.0 : 0);
        const double full = audiomeasure::loudestMomentary(s);
        const double phone = audiomeasure::loudestMomentary(audiomeasure::highpass(s, 300));
        EXPECT_GT(phone - full, -6.0) << "full " << full << " LUFS, through a phone " << phone;
    }
}

// At their loudest, as the game plays them, the blows, hits and the engine
// stand within 6 LU of the coins and the jingles.
TEST(Clips, BlowsHitsAndTheEngineBalanceCoinsAndJingles) {
    registerSounds();
    struct Case {
        const char* clip;
        float volume, rate;
    };
    const Case cases[] = {{"hit", 1, 1},   {"hurt", 1, 1},    {"crash", 0.9f, 1}, {"blast", 1, 1},     {"power", 1, 1},
                          {"engine", 1, 2.1f}, {"coin", 1, 1}, {"coin_pop", 0.8f, 1}, {"key", 0.8f, 1}, {"win", 1, 1},
                          {"fail", 1, 1}};
    double lo = 100, hi = -100;
    std::string quiet, loud;
    for (const Case& k : cases) {
        const double l = audiomeasure::loudestMomentary(played(k.clip, k.volume, k.rate, std::string(k.clip) == "engine" ? 2.0 : 0));
        if (l < lo) lo = l, quiet = k.clip;
        if (l > hi) hi = l, loud = k.clip;
    }
    EXPECT_LE(hi - lo, 6.0) << quiet << " at " << lo << " LUFS, " << loud << " at " << hi;
}

// A blow heard again differs: another take, a little higher or lower, a
// little louder or softer. The same seed gives the same run.
TEST(Clips, EffectsVaryFromPlayToPlayAndASeedRepeatsThem) {
    registerSounds();
    auto run = [](uint64_t seed) {
        auto m = Mixer::create(true);
        m->setSeed(seed);
        std::vector<std::vector<float>> heard;
        std::vector<float> stereo(2 * 4410);
        for (int i = 0; i < 12; ++i) {
            m->play(findClip("hit"), 1, false);
            m->mix(stereo.data(), 4410);
            heard.emplace_back(stereo.begin(), stereo.end());
        }
        return heard;
    };
    const auto a = run(1), again = run(1), other = run(2);
    EXPECT_EQ(a, again);
    EXPECT_NE(a, other);
    EXPECT_GE(std::set<std::vector<float>>(a.begin(), a.end()).size(), 11u);
}

TEST(Clips, TheMenuAndTheFightHaveTracksOfAMinuteAndMore) {
    registerSounds();
    const Clip* menu = findClip("music");
    const Clip* fight = findClip("fight");
    ASSERT_NE(fight, nullptr);
    EXPECT_GE(menu->seconds(), 60);
    EXPECT_GE(fight->seconds(), 60);
    EXPECT_EQ(menu->role, ClipRole::music);
    EXPECT_EQ(fight->role, ClipRole::music);
}

}  // namespace
}  // namespace mecha::audio
