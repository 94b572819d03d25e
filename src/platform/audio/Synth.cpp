#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <future>
#include <map>

#include "platform/audio/ClipCache.h"
#include "platform/scene/Registry.h"

// The clip cache's key, made by CMakeLists.txt; a build without it keeps no cache.
#ifndef MECHA_SYNTH_KEY
#define MECHA_SYNTH_KEY ""
#endif

namespace mecha::audio {
namespace {

constexpr float kTau = 6.2831853f;
constexpr float kSr = float(kSampleRate);
using Clips = ClipMap;
Clips g_clips;  // every clip by name
// The long tracks while a worker makes them (see makeLongClipsInBackground).
struct Making {
    std::string name;
    std::future<Clip> clip;
};
std::vector<Making> g_making;
bool g_background = false;
// The short sounds while a worker makes them, and their names, known before.
std::future<Clips> g_effects;
constexpr const char* kEffectNames[] = {
    "click", "tick", "coin", "win", "fail", "transform", "blast", "power", "hit", "hit.2", "hit.3", "crash",
    "crash.2", "crash.3", "jump", "coin_pop", "purchase", "prize", "denied", "engine", "cage", "key", "swing",
    "hurt", "enemy_down", "hero_down", "splash", "notice",
};

void linkTakes();

// The clip named so, or every clip when name is empty, waited for and kept.
void settle(std::string_view name) {
    if (g_effects.valid() && (name.empty() || std::find(std::begin(kEffectNames), std::end(kEffectNames), name) !=
                                                   std::end(kEffectNames))) {
        for (auto& [k, clip] : g_effects.get()) g_clips[k] = std::move(clip);
        linkTakes();
    }
    for (Making& m : g_making)
        if (m.clip.valid() && (name.empty() || m.name == name)) g_clips[m.name] = m.clip.get();
}

// ---------------------------------------------------------------- sources

// Band-limited waves from single-cycle tables, one per octave: each table
// holds only the harmonics that stay under 18 kHz at the top of its octave,
// so no note folds back below Nyquist. (A naive square at 2.6 kHz puts its
// 17th harmonic at 729 Hz.)
// The warm waves stop at 4.5 kHz: a bass or a pad with every harmonic up to
// 18 kHz buzzes, its edges heard as a click on every cycle.
enum class Wave { saw, square, triangle, warmSaw, warmSquare };
constexpr int kWaves = 5;
constexpr int kTable = 2048;
constexpr int kBands = 11;  // 20 Hz to 41 kHz in octaves
constexpr float kLowestBand = 20.0f;
std::array<std::array<std::vector<float>, kBands>, kWaves> g_tables;

void makeTables() {
    for (int w = 0; w < kWaves; ++w)
        for (int b = 0; b < kBands; ++b) {
            const float top = kLowestBand * std::pow(2.0f, float(b + 1));
            const bool warm = Wave(w) == Wave::warmSaw || Wave(w) == Wave::warmSquare;
            const bool saw = Wave(w) == Wave::saw || Wave(w) == Wave::warmSaw;
            const int harmonics = std::max(1, int((warm ? 4500.0f : 18000.0f) / top));
            std::vector<float> t(kTable, 0.0f);
            for (int k = 1; k <= harmonics; ++k) {
                float a = 0;
                if (saw) a = 1.0f / float(k);
                else if (k % 2 == 1) a = Wave(w) == Wave::triangle ? (((k - 1) / 2) % 2 ? -1.0f : 1.0f) / float(k * k) : 1.0f / float(k);
                if (a == 0) continue;
                for (int i = 0; i < kTable; ++i) t[size_t(i)] += a * std::sin(kTau * float(k) * float(i) / kTable);
            }
            float peak = 0;
            for (float x : t) peak = std::max(peak, std::fabs(x));
            for (float& x : t) x /= peak;
            g_tables[size_t(w)][size_t(b)] = std::move(t);
        }
}

// One oscillator: the phase runs on, the pitch may change sample by sample.
struct Osc {
    Wave wave;
    double phase = 0;
    float next(float hz) {
        const int band = std::clamp(int(std::log2(std::max(hz, kLowestBand) / kLowestBand)), 0, kBands - 1);
        const auto& t = g_tables[size_t(wave)][size_t(band)];
        const double p = phase * kTable;
        const int a = int(p) & (kTable - 1);
        const float f = float(p - std::floor(p));
        const float x = t[size_t(a)] + (t[size_t((a + 1) & (kTable - 1))] - t[size_t(a)]) * f;
        phase += double(hz) / kSr;
        phase -= std::floor(phase);
        return x;
    }
};

// A two-pole filter (the cookbook's): 'l'ow-, 'h'igh- or 'b'and-pass.
struct Filter {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    static Filter make(char kind, float hz, float q = 0.7071f) {
        const float w = kTau * hz / kSr, c = std::cos(w), alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        Filter f;
        if (kind == 'l') {
            f.b0 = (1 - c) / 2 / a0;
            f.b1 = (1 - c) / a0;
            f.b2 = f.b0;
        } else if (kind == 'h') {
            f.b0 = (1 + c) / 2 / a0;
            f.b1 = -(1 + c) / a0;
            f.b2 = f.b0;
        } else {
            f.b0 = alpha / a0;
            f.b1 = 0;
            f.b2 = -alpha / a0;
        }
        f.a1 = -2 * c / a0;
        f.a2 = (1 - alpha) / a0;
        return f;
    }
    // A new corner with the state kept (a sweep).
    void retune(char kind, float hz, float q) {
        Filter f = make(kind, hz, q);
        f.z1 = z1;
        f.z2 = z2;
        *this = f;
    }
    float run(float x) {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// White noise through a fourth-order low-pass near 8 kHz: hiss above that
// only tires the ear (and a phone's tweeter). Its own generator, so the clips
// are the same bytes on every platform.
struct Noise {
    uint32_t s;
    Filter a = Filter::make('l', 8000, 0.54f), b = Filter::make('l', 8000, 1.31f);
    explicit Noise(uint32_t seed) : s(seed ? seed : 1) {}
    float white() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(s) / 2147483648.0f - 1.0f;
    }
    float next() { return b.run(a.run(white())) * 1.6f; }
};

// ---------------------------------------------------------------- shaping

Clip make(float seconds, ClipRole role) {
    Clip c;
    c.samples.assign(size_t(seconds * kSr), 0.0f);
    c.role = role;
    return c;
}
float t(size_t i) { return float(i) / kSr; }
float env(float x, float attack, float decay) {  // x seconds into a note
    if (x < 0) return 0;
    return x < attack ? x / attack : std::exp(-(x - attack) / decay);
}
float noteHz(float semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }
// Warmth: a soft saturation that adds the mid harmonics a small speaker can play.
float drive(float x, float amount) { return std::tanh(x * amount) / std::tanh(amount); }

// Adds a note of a wave with an envelope and a release after `len`; on a
// looped clip (`wrap`) a note past the end goes on at the start.
void note(Clip& c, float start, float len, float hz, float vol, Wave w = Wave::square, float attack = 0.004f,
          float decay = 0.15f, float release = 0.02f, bool wrap = false, float lowpass = 0) {
    Osc o{w};
    Filter lp = Filter::make('l', lowpass > 0 ? lowpass : 20000.0f);
    const size_t n = c.samples.size(), a = size_t(start * kSr), b = size_t((start + len + release) * kSr);
    for (size_t i = a; i < b; ++i) {
        if (!wrap && i >= n) break;
        const float x = t(i - a);
        float g = vol * env(x, attack, decay);
        if (x > len) g *= 1 - (x - len) / release;
        const float x0 = o.next(hz);
        c.samples[wrap ? i % n : i] += (lowpass > 0 ? lp.run(x0) : x0) * g;
    }
}

// The loudest 400 ms of the clip as a loudness meter reads it (K-weighted,
// mono heard on both sides), so clips are set by loudness, not by peak.
float loudest(const std::vector<float>& s) {
    // The K-weighting's two stages: a shelf up 4 dB above 1.7 kHz, a high-pass at 38 Hz.
    const float A = std::pow(10.0f, 4.0f / 40), w = kTau * 1681.97f / kSr, cw = std::cos(w);
    const float sa = 2 * std::sqrt(A) * std::sin(w) / (2 * 0.7072f);
    Filter shelf;
    const float a0 = (A + 1) - (A - 1) * cw + sa;
    shelf.b0 = A * ((A + 1) + (A - 1) * cw + sa) / a0;
    shelf.b1 = -2 * A * ((A - 1) + (A + 1) * cw) / a0;
    shelf.b2 = A * ((A + 1) + (A - 1) * cw - sa) / a0;
    shelf.a1 = 2 * ((A - 1) - (A + 1) * cw) / a0;
    shelf.a2 = ((A + 1) - (A - 1) * cw - sa) / a0;
    Filter hp = Filter::make('h', 38.13f, 0.5003f);
    const size_t win = size_t(0.4f * kSr), hop = size_t(0.02f * kSr);
    std::vector<double> sq(s.size() + win + 1, 0.0);
    for (size_t i = 0; i < s.size() + win; ++i) {
        const float y = hp.run(shelf.run(i < s.size() ? s[i] : 0.0f));
        sq[i + 1] = sq[i] + double(y) * y;
    }
    double best = 1e-12;
    for (size_t i = win; i < sq.size(); i += hop) best = std::max(best, (sq[i] - sq[i - win]) / double(win));
    return float(-0.691 + 10 * std::log10(2 * best));
}

// Sets the clip's loudest moment to `lufs`, saturating softly where the peak
// would pass `ceiling`; then its ends: no jump at the start, a fade at the end.
void finish(Clip& c, float lufs, bool loops = false, float ceiling = 0.97f) {
    auto& s = c.samples;
    for (int pass = 0; pass < 3; ++pass) {
        const float gain = std::pow(10.0f, (lufs - loudest(s)) / 20);
        float peak = 0;
        for (float& x : s) peak = std::max(peak, std::fabs(x *= gain));
        if (peak <= ceiling) break;
        for (float& x : s) x = ceiling * std::tanh(x / ceiling);
    }
    if (loops) return;
    const size_t in = std::min(s.size(), size_t(0.0005f * kSr)), out = std::min(s.size(), size_t(0.006f * kSr));
    for (size_t i = 0; i < in; ++i) s[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= 0.5f - 0.5f * std::cos(3.14159265f * float(i) / float(out));
}

// ---------------------------------------------------------------- the sounds
//
// Loudness at their loudest (the clip at full volume, before the master's
// 6 dB of headroom): blows, hits and the engine near -9 LUFS, rewards and
// jingles a little under them, the interface softer still. Blows and the
// engine carry their weight between 200 Hz and 2 kHz, where a phone's speaker
// plays: a thump below that alone vanishes on one.

// A blow landing: a body thump with a saturated knock in the mids and a crack of noise.
Clip hitTake(uint32_t seed, float body, float crackHz, float length) {
    Clip c = make(length, ClipRole::effect);
    Noise n(seed);
    Filter crack = Filter::make('b', crackHz, 1.2f);
    Osc knock{Wave::triangle};
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const float x = t(i);
        const float thump = std::sin(kTau * (body * (1 + 1.5f * std::exp(-x * 40))) * x) * env(x, 0.002f, 0.07f);
        const float mid = knock.next(body * 2.5f) * env(x, 0.002f, 0.05f);
        const float crunch = crack.run(n.next()) * env(x, 0.001f, 0.035f);
        c.samples[i] = drive(thump * 0.7f + 1.0f * mid + 2.2f * crunch, 2.5f);
    }
    finish(c, -9);
    return c;
}

// A car hitting something: a crunch in the mids, rattling bits, a thud.
Clip crashTake(uint32_t seed, float rattleHz, float length) {
    Clip c = make(length, ClipRole::effect);
    Noise n(seed);
    Filter body = Filter::make('b', 700, 0.8f), grit = Filter::make('b', 2200, 1.5f);
    for (size_t i = 0; i < c.samples.size(); ++i) {
        const float x = t(i);
        const float rattle = 0.6f + 0.4f * (std::sin(kTau * rattleHz * x) > 0 ? 1.0f : 0.0f) * env(x, 0.02f, 0.2f);
        const float w = n.next();
        const float crunch = (2.2f * body.run(w) + 0.9f * grit.run(w)) * env(x, 0.002f, 0.16f) * rattle;
        const float thud = std::sin(kTau * (95 - 30 * x) * x) * env(x, 0.001f, 0.08f);
        c.samples[i] = drive(crunch + thud, 2.0f);
    }
    finish(c, -9);
    return c;
}

// The beat of a track at `at`: a kick, a snare, an off-beat hat; on a loop, wrapping.
void drums(Clip& c, float at, float beatLen, bool kick, bool snare, bool hat, Noise& n, float level) {
    const size_t total = c.samples.size(), a = size_t(at * kSr);
    if (kick)
        for (size_t i = 0; i < size_t(0.3f * kSr); ++i) {
            const float x = t(i);
            // The thump's first few milliseconds carry a knock of mids: a phone hears the beat.
            const float v = std::sin(kTau * (55 + 120 * std::exp(-x * 30)) * x) * env(x, 0.002f, 0.09f);
            c.samples[(a + i) % total] += level * drive(1.4f * v, 1.5f);
        }
    if (snare) {
        Filter bp = Filter::make('b', 1800, 0.7f);
        for (size_t i = 0; i < size_t(0.22f * kSr); ++i) {
            const float x = t(i);
            const float v = 1.2f * bp.run(n.next()) * env(x, 0.001f, 0.06f) + 0.5f * std::sin(kTau * 190 * x) * env(x, 0.001f, 0.04f);
            c.samples[(a + i) % total] += level * 0.8f * v;
        }
    }
    if (hat) {
        Filter hp = Filter::make('h', 6000);
        const size_t h = size_t((at + beatLen / 2) * kSr);
        for (size_t i = 0; i < size_t(0.05f * kSr); ++i)
            c.samples[(h + i) % total] += level * 0.25f * hp.run(n.next()) * env(t(i), 0.001f, 0.012f);
    }
}

// The menu's track: 92 beats a minute, 24 bars (62.6 s) over Am F C G / Dm Am
// E Am; the theme comes in on the second pass and climbs an octave on the third.
Clip menuTrack() {
    const float beat = 60.0f / 92;
    const int roots[8] = {0, -4, 3, -2, 5, 0, 7, 0}, thirds[8] = {3, 4, 4, 4, 3, 3, 4, 3};
    const int melody[16] = {12, 15, 19, 17, 15, 12, 10, 12, 7, 10, 12, 15, 14, 12, 11, 12};
    const int bars = 24;
    Clip c = make(float(bars * 4) * beat, ClipRole::music);
    Noise n(11);
    for (int bar = 0; bar < bars; ++bar) {
        const int k = bar % 8, r = roots[k];
        const float at = float(bar * 4) * beat;
        const bool theme = bar >= 8, lift = bar >= 16;
        // A soft chord held through the bar, and a darker saw under it.
        for (int s : {0, thirds[k], 7, 12}) note(c, at, 4 * beat, noteHz(float(r + s - 12)), 0.09f, Wave::triangle, 0.25f, 6, 0.3f, true);
        note(c, at, 4 * beat, noteHz(float(r - 12)), 0.05f, Wave::warmSaw, 0.3f, 4, 0.3f, true, 1500);
        // Bass on the beat, root and fifth, a saw for bite on small speakers.
        for (int b = 0; b < 4; ++b)
            note(c, at + float(b) * beat, beat * 0.8f, noteHz(float(r - 24 + (b == 2 ? 7 : 0))), 0.34f, Wave::warmSaw, 0.005f, 0.3f, 0.04f, true, 900);
        const int arp[8] = {0, 7, 12, thirds[k] + 12, 7, 12, 19, thirds[k] + 12};
        for (int e = 0; e < 8; ++e)
            note(c, at + float(e) * beat / 2, beat / 2, noteHz(float(r + arp[e])), 0.07f, Wave::triangle, 0.003f, 0.12f, 0.03f, true);
        if (theme)
            for (int h = 0; h < 2; ++h)
                note(c, at + float(h) * 2 * beat, 1.8f * beat, noteHz(float(melody[(bar * 2 + h) % 16] + (lift ? 12 : 0))), 0.12f,
                     Wave::warmSquare, 0.02f, 1.2f, 0.1f, true);
        for (int b = 0; b < 4; ++b) drums(c, at + float(b) * beat, beat, b % 2 == 0, theme && b % 2 == 1, true, n, 0.5f);
    }
    for (float& x : c.samples) x = drive(x, 1.3f);
    finish(c, -9.0f, true);
    return c;
}

// The fight's track: 140 beats a minute, 36 bars (61.7 s): a driving bass in
// eighths and power-chord stabs; a lead joins in the second third and climbs
// an octave in the last.
Clip fightTrack() {
    const float beat = 60.0f / 140;
    const int roots[8] = {-7, -7, -4, -2, -7, -7, -9, -5};
    const int riff[8] = {0, 0, 12, 0, 10, 0, 7, 5};
    const int lead[12] = {12, 10, 7, 10, 12, 15, 14, 12, 10, 7, 5, 7};
    const int bars = 36;
    Clip c = make(float(bars * 4) * beat, ClipRole::music);
    Noise n(23);
    for (int bar = 0; bar < bars; ++bar) {
        const int r = roots[bar % 8], part = bar / 12;
        const float at = float(bar * 4) * beat;
        for (int e = 0; e < 8; ++e)
            note(c, at + float(e) * beat / 2, beat * 0.42f, noteHz(float(r - 12 + riff[e])), 0.26f, Wave::warmSaw, 0.003f, 0.25f, 0.02f, true, 900);
        for (float off : {0.0f, 1.5f})
            for (int s : {0, 7, 12}) note(c, at + off * beat, beat * 0.9f, noteHz(float(r - 12 + s)), 0.12f, Wave::warmSquare, 0.004f, 0.2f, 0.05f, true);
        if (part >= 1)
            for (int q = 0; q < 4; ++q)
                note(c, at + float(q) * beat, beat * 0.95f, noteHz(float(lead[(bar * 4 + q) % 12] + r + (part == 2 ? 12 : 0))), 0.1f,
                     Wave::triangle, 0.01f, 0.5f, 0.05f, true);
        for (int b = 0; b < 4; ++b) drums(c, at + float(b) * beat, beat, true, b % 2 == 1, true, n, 0.45f);
        if (bar % 4 == 3) drums(c, at + 3.5f * beat, beat, false, true, false, n, 0.4f);  // a fill into the next phrase
    }
    for (float& x : c.samples) x = drive(x, 1.5f);
    finish(c, -8.5f, true);
    return c;
}

// Every sound but the two long tracks, into `out`. Reads only the wave tables,
// so a worker may make them.
void makeEffects(Clips& out) {
    {
        Clip c = make(0.05f, ClipRole::fixed);
        for (size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = std::sin(kTau * 1800 * t(i)) * env(t(i), 0.001f, 0.008f);
        finish(c, -16);
        out["click"] = c;
    }
    {
        Clip c = make(0.03f, ClipRole::fixed);
        Noise n(3);
        for (size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = (std::sin(kTau * 3200 * t(i)) + 0.3f * n.next()) * env(t(i), 0.0008f, 0.004f);
        finish(c, -20);
        out["tick"] = c;
    }
    {
        Clip c = make(0.45f, ClipRole::effect);  // the classic two-step chime
        note(c, 0, 0.08f, noteHz(26), 0.6f, Wave::square, 0.002f, 0.05f);
        note(c, 0.07f, 0.3f, noteHz(31), 0.6f, Wave::square, 0.002f, 0.15f, 0.05f);
        finish(c, -11);
        out["coin"] = c;
    }
    {
        Clip c = make(1.5f, ClipRole::jingle);  // rising arpeggio to a held major chord
        const int steps[] = {0, 4, 7, 12};
        for (int i = 0; i < 4; ++i) note(c, 0.11f * float(i), 0.2f, noteHz(float(3 + steps[i])), 0.5f, Wave::square, 0.004f, 0.12f);
        for (int s : {12, 16, 19}) note(c, 0.44f, 0.9f, noteHz(float(3 + s)), 0.35f, Wave::square, 0.01f, 0.5f, 0.1f);
        note(c, 0.44f, 0.9f, noteHz(-9), 0.4f, Wave::warmSaw, 0.01f, 0.6f, 0.1f);
        finish(c, -10);
        out["win"] = c;
    }
    {
        Clip c = make(1.4f, ClipRole::jingle);  // falling tones and a sinking drone that dies away
        for (int i = 0; i < 3; ++i) note(c, 0.22f * float(i), 0.35f, noteHz(float(-2 - 3 * i)), 0.5f, Wave::square, 0.004f, 0.2f);
        Osc drone{Wave::warmSquare};
        const size_t a = size_t(0.66f * kSr);
        for (size_t i = a; i < c.samples.size(); ++i) {
            const float x = t(i - a);
            c.samples[i] += 0.4f * drone.next(noteHz(-14) - 40 * x) * env(x, 0.01f, 0.2f);
        }
        finish(c, -10);
        out["fail"] = c;
    }
    {
        Clip c = make(0.9f, ClipRole::effect);  // servo whine sweeping up, then a clunk
        Osc whine{Wave::warmSquare}, over{Wave::warmSaw};
        Noise n(5);
        Filter clunkBody = Filter::make('b', 400, 1.0f);
        for (size_t i = 0; i < c.samples.size(); ++i) {
            const float x = t(i);
            const float hz = 180 + 900 * std::min(x / 0.6f, 1.0f);
            const float w = (0.4f * whine.next(hz) + 0.5f * over.next(hz * 2)) * (x < 0.62f ? 1.0f : std::exp(-(x - 0.62f) * 30));
            const float clunk = x > 0.6f ? (std::sin(kTau * 110 * (x - 0.6f)) + 1.5f * clunkBody.run(n.next())) * env(x - 0.6f, 0.001f, 0.06f) : 0;
            c.samples[i] = 0.35f * w * env(x, 0.02f, 10) + clunk;
        }
        finish(c, -10);
        out["transform"] = c;
    }
    {
        Clip c = make(0.9f, ClipRole::effect);  // explosion: a roar of noise over a falling thump
        Noise n(7);
        Filter lp = Filter::make('l', 2500, 0.7f);
        for (size_t i = 0; i < c.samples.size(); ++i) {
            const float x = t(i);
            const float roar = lp.run(n.next()) * (1.4f - x);
            c.samples[i] = drive(roar * 1.6f + std::sin(kTau * (110 - 60 * x) * x) * 0.9f, 2) * env(x, 0.002f, 0.22f);
        }
        finish(c, -9);
        out["blast"] = c;
    }
    {
        Clip c = make(0.6f, ClipRole::effect);  // power shot: a charged zap
        Osc zap{Wave::square};
        Noise n(9);
        for (size_t i = 0; i < c.samples.size(); ++i) {
            const float x = t(i);
            c.samples[i] = (zap.next(1400 * std::exp(-x * 6) + 160) * 0.5f + 0.3f * n.next() * std::exp(-x * 20)) * env(x, 0.003f, 0.18f);
        }
        finish(c, -9);
        out["power"] = c;
    }
    // Three takes of a hit and of a crash: the same blow twice in a row differs.
    out["hit"] = hitTake(13, 150, 1100, 0.24f);
    out["hit.2"] = hitTake(17, 130, 900, 0.26f);
    out["hit.3"] = hitTake(19, 175, 1400, 0.22f);
    out["crash"] = crashTake(29, 37, 0.7f);
    out["crash.2"] = crashTake(31, 29, 0.75f);
    out["crash.3"] = crashTake(37, 44, 0.65f);
    {
        Clip c = make(0.3f, ClipRole::effect);
        Osc o{Wave::triangle};
        for (size_t i = 0; i < c.samples.size(); ++i) {
            const float x = t(i);
            c.samples[i] = o.next(300 + 700 * x / 0.3f) * env(x, 0.004f, 0.09f);
        }
        finish(c, -12);
        out["jump"] = c;
    }
    {
        // Coins bursting out of a beaten enemy: a quick upward run of bright
        // bell tones, over the pickup's two-step chime an octave lower so the
        // two never sound alike.
        Clip c = make(0.5f, ClipRole::effect);
        const int run[4] = {19, 24, 28, 31};
        for (int i = 0; i < 4; ++i) {
            note(c, 0.045f * float(i), 0.25f, noteHz(float(run[i])), 0.45f, Wave::triangle, 0.002f, 0.07f, 0.05f);
            note(c, 0.045f * float(i), 0.15f, noteHz(float(run[i] + 12)), 0.15f, Wave::triangle, 0.001f, 0.04f, 0.05f);
        }
        finish(c, -10);
        out["coin_pop"] = c;
    }
    {
        // A robot bought: coins poured on the counter (three quick chimes)
        // and a bright major chord that rings out.
        Clip c = make(0.95f, ClipRole::jingle);
        for (int i = 0; i < 3; ++i) note(c, 0.05f * float(i), 0.12f, noteHz(float(31 + 2 * i)), 0.35f, Wave::triangle, 0.001f, 0.04f);
        for (int s : {15, 19, 22, 27}) note(c, 0.16f, 0.7f, noteHz(float(s)), 0.3f, Wave::square, 0.006f, 0.3f, 0.05f);
        finish(c, -11);
        out["purchase"] = c;
    }
    {
        // A prize won: a short fanfare, three rising notes and a held chord.
        Clip c = make(1.15f, ClipRole::jingle);
        const int steps[] = {7, 12, 16};
        for (int i = 0; i < 3; ++i) note(c, 0.09f * float(i), 0.14f, noteHz(float(steps[i])), 0.45f, Wave::square, 0.003f, 0.08f);
        for (int s : {19, 24, 28}) note(c, 0.3f, 0.75f, noteHz(float(s)), 0.3f, Wave::triangle, 0.008f, 0.35f, 0.08f);
        finish(c, -11);
        out["prize"] = c;
    }
    {
        // A locked level tapped: two low, dull knocks.
        Clip c = make(0.24f, ClipRole::fixed);
        for (int i = 0; i < 2; ++i) note(c, 0.09f * float(i), 0.08f, noteHz(-17), 0.6f, Wave::warmSquare, 0.002f, 0.035f);
        finish(c, -15);
        out["denied"] = c;
    }
    {
        // The car's engine, looped and sped up with the revs: a firing pulse
        // whose harmonics fill 150 Hz to 2 kHz, so a phone's speaker still
        // plays it. Every part is a whole number of cycles in the clip's one
        // second, so the loop has no seam, and nothing lies above 2 kHz, so
        // it stays clean at twice the speed.
        Clip c = make(1.0f, ClipRole::fixed);
        for (size_t i = 0; i < c.samples.size(); ++i) {
            const float x = t(i);
            float s = 0;
            for (int k = 1; k <= 40; ++k) {
                const float hz = 48.0f * float(k);
                const float w = (hz < 150 ? 0.4f : 1.0f) / std::sqrt(float(k));
                s += w * std::sin(kTau * hz * x + float(k * k) * 0.7f);
            }
            const float pulse = 0.7f + 0.3f * std::sin(kTau * 24.0f * x);
            c.samples[i] = s * pulse * 0.2f;
        }
        finish(c, -9, true);
        out["engine"] = c;
    }
    {
        // A cage opening: the lock's hard clank, the bars ringing as they fall
        // away, and a rising run of freedom over them.
        Clip c = make(1.6f, ClipRole::effect);
        Noise n(41);
        Filter clank = Filter::make('b', 1400, 1.2f);
        for (size_t i = 0; i < c.samples.size(); ++i) {
            const float x = t(i);
            float v = 1.6f * clank.run(n.next()) * env(x, 0.001f, 0.05f);
            // Inharmonic partials of struck steel, a second blow 0.12 s after the first.
            for (float at : {0.0f, 0.12f})
                if (x >= at)
                    for (float hz : {523.0f, 1311.0f, 2240.0f})
                        v += 0.22f * std::sin(kTau * hz * (x - at)) * env(x - at, 0.001f, 0.35f);
            c.samples[i] = drive(v, 1.5f);
        }
        const int run[4] = {7, 12, 16, 19};
        for (int i = 0; i < 4; ++i) note(c, 0.3f + 0.09f * float(i), 0.3f, noteHz(float(run[i])), 0.3f, Wave::triangle, 0.004f, 0.2f);
        note(c, 0.66f, 0.8f, noteHz(24), 0.25f, Wave::triangle, 0.005f, 0.6f, 0.1f);
        finish(c, -10);
        out["cage"] = c;
    }
    {
        // The key taken: a bright shimmer up an arpeggio and a ringing high pair.
        Clip c = make(0.8f, ClipRole::effect);
        const int run[5] = {12, 16, 19, 24, 28};
        for (int i = 0; i < 5; ++i) note(c, 0.04f * float(i), 0.18f, noteHz(float(run[i])), 0.4f, Wave::triangle, 0.002f, 0.06f);
        for (int s : {28, 31}) note(c, 0.22f, 0.5f, noteHz(float(s)), 0.28f, Wave::triangle, 0.004f, 0.25f, 0.05f);
        finish(c, -10);
        out["key"] = c;
    }
    {
        // A swing at nothing: air torn by a fist, a quick rising swish.
        Clip c = make(0.22f, ClipRole::effect);
        Noise n(41);
        Filter bp = Filter::make('b', 500, 1.5f);
        for (size_t i = 0; i < c.samples.size(); ++i) {
            const float x = t(i);
            if (i % 64 == 0) bp.retune('b', 500 + 2500 * x / 0.22f, 1.5f);
            c.samples[i] = bp.run(n.next()) * std::sin(3.14159265f * x / 0.22f);
        }
        finish(c, -13);
        out["swing"] = c;
    }
    {
        // The hero taking a blow: a clang on the robot's plates over a thump.
        Clip c = make(0.35f, ClipRole::effect);
        Osc plate{Wave::triangle}, ring{Wave::triangle};
        Noise n(43);
        Filter bp = Filter::make('b', 900, 1.0f);
        for (size_t i = 0; i < c.samples.size(); ++i) {
            const float x = t(i);
            const float clang = (plate.next(620) + 0.6f * ring.next(1370)) * env(x, 0.001f, 0.09f);
            const float thump = std::sin(kTau * 120 * x) * env(x, 0.002f, 0.06f) + 1.4f * bp.run(n.next()) * env(x, 0.001f, 0.03f);
            c.samples[i] = drive(0.6f * clang + thump, 2);
        }
        finish(c, -10);
        out["hurt"] = c;
    }
    {
        // An enemy going down: a falling groan and a body hitting the ground.
        Clip c = make(0.7f, ClipRole::effect);
        Osc groan{Wave::warmSaw};
        Noise n(47);
        Filter lp = Filter::make('l', 1200), bp = Filter::make('b', 500, 0.9f);
        for (size_t i = 0; i < c.samples.size(); ++i) {
            const float x = t(i);
            const float voice = lp.run(groan.next(220 - 120 * x)) * env(x, 0.01f, 0.2f);
            const float fall = x > 0.35f ? (std::sin(kTau * 90 * (x - 0.35f)) + 1.5f * bp.run(n.next())) * env(x - 0.35f, 0.002f, 0.07f) : 0;
            c.samples[i] = drive(0.8f * voice + fall, 2);
        }
        finish(c, -10);
        out["enemy_down"] = c;
    }
    {
        // The hero's death: the robot powering down, a long falling whine and a last clank.
        Clip c = make(1.6f, ClipRole::jingle);
        Osc whine{Wave::warmSquare}, hum{Wave::warmSaw};
        Noise n(53);
        Filter bp = Filter::make('b', 400, 1.0f);
        for (size_t i = 0; i < c.samples.size(); ++i) {
            const float x = t(i);
            const float hz = 900 * std::exp(-x * 2.2f) + 60;
            const float fade = x < 1.2f ? 1.0f : std::max(0.0f, 1 - (x - 1.2f) / 0.4f);
            const float down = (0.35f * whine.next(hz) + 0.4f * hum.next(hz / 2)) * env(x, 0.01f, 10) * fade;
            const float clank = x > 1.1f ? (std::sin(kTau * 100 * (x - 1.1f)) + 1.5f * bp.run(n.next())) * env(x - 1.1f, 0.002f, 0.09f) : 0;
            c.samples[i] = drive(down + clank, 1.5f);
        }
        finish(c, -10);
        out["hero_down"] = c;
    }
    {
        // The studio's splash: a warm rising chord that blooms and settles.
        Clip c = make(1.8f, ClipRole::jingle);
        const int chord[4] = {-9, -2, 3, 7};
        for (int i = 0; i < 4; ++i) note(c, 0.08f * float(i), 1.3f, noteHz(float(chord[i])), 0.25f, Wave::triangle, 0.15f, 1.5f, 0.3f);
        note(c, 0.4f, 1.0f, noteHz(15), 0.12f, Wave::triangle, 0.01f, 0.4f, 0.3f);
        note(c, 0, 1.4f, noteHz(-21), 0.25f, Wave::warmSaw, 0.2f, 1.0f, 0.3f);
        finish(c, -12);
        out["splash"] = c;
    }
    {
        // The privacy notice coming up: two soft, even tones, a polite knock.
        Clip c = make(0.5f, ClipRole::fixed);
        note(c, 0, 0.12f, noteHz(7), 0.4f, Wave::triangle, 0.004f, 0.1f, 0.05f);
        note(c, 0.13f, 0.25f, noteHz(12), 0.4f, Wave::triangle, 0.004f, 0.15f, 0.08f);
        finish(c, -15);
        out["notice"] = c;
    }
}

// The hit's and the crash's other takes, once all three of each are made.
void linkTakes() {
    for (const char* name : {"hit", "crash"}) {
        Clip& base = g_clips[name];
        base.takes = {&g_clips[std::string(name) + ".2"], &g_clips[std::string(name) + ".3"]};
    }
}

void makeAll() {
    if (g_background) {
        // Named now (scenes check their sounds' names as they load), made by
        // workers while the window opens and the first scene loads: the wave
        // tables first, then the sounds in one worker and each long track in
        // one of its own.
        std::shared_future<void> tables = std::async(std::launch::async, makeTables).share();
        for (const char* name : kEffectNames) g_clips[name] = Clip{};
        g_effects = std::async(std::launch::async, [tables] {
            tables.wait();
            Clips out;
            makeEffects(out);
            return out;
        });
        for (auto [name, track] : {std::pair{"music", &menuTrack}, std::pair{"fight", &fightTrack}}) {
            g_clips[name] = Clip{};
            // An init-capture: clang before 16 cannot capture a structured binding.
            g_making.push_back({name, std::async(std::launch::async, [tables, make = track] {
                                    tables.wait();
                                    return make();
                                })});
        }
    } else {
        // Made once per build and read back by every later process of it.
        const std::string key = MECHA_SYNTH_KEY;
        const std::string cache = key.empty() ? std::string() : clipcache::defaultPath(key);
        if (!cache.empty() && clipcache::read(cache, g_clips)) {
            linkTakes();
            return;
        }
        makeTables();
        makeEffects(g_clips);
        g_clips["music"] = menuTrack();
        g_clips["fight"] = fightTrack();
        if (!cache.empty()) clipcache::write(cache, g_clips);
        linkTakes();
    }
}

}  // namespace

void registerSounds() {
    static bool done = false;
    assets::registerKind("audio", [](const std::string& n) { return g_clips.count(n) > 0; });
    if (done) return;
    done = true;
    makeAll();
}

void makeLongClipsInBackground(bool on) { g_background = on; }

bool clipReady(const std::string& name) {
    for (Making& m : g_making)
        if (m.name == name && m.clip.valid() && m.clip.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
    return true;
}

const Clip* findClip(const std::string& name) {
    settle(name);
    auto it = g_clips.find(name);
    return it == g_clips.end() ? nullptr : &it->second;
}

std::vector<std::string> clipNames() {
    std::vector<std::string> out;
    for (auto& [k, v] : g_clips) out.push_back(k);
    return out;
}

}  // namespace mecha::audio
