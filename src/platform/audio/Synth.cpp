#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "platform/scene/Registry.h"

namespace mecha::audio {
namespace {

constexpr float kTau = 6.2831853f;
std::map<std::string, Clip, std::less<>> g_clips;

Clip make(float seconds) {
    Clip c;
    c.samples.assign(size_t(seconds * kSampleRate), 0.0f);
    return c;
}
float t(size_t i) { return float(i) / kSampleRate; }
float env(float x, float attack, float decay) {  // x seconds into a note
    if (x < 0) return 0;
    return x < attack ? x / attack : std::exp(-(x - attack) / decay);
}
float square(float phase) { return std::fmod(phase, 1.0f) < 0.5f ? 1.0f : -1.0f; }
float tri(float phase) { float p = std::fmod(phase, 1.0f); return 4 * std::fabs(p - 0.5f) - 1; }
float noteHz(int semitonesFromA4) { return 440.0f * std::pow(2.0f, float(semitonesFromA4) / 12.0f); }

// Adds a note: a soft square (two detuned voices, low-passed by averaging) with an envelope.
void note(Clip& c, float start, float len, float hz, float vol, float attack = 0.005f, float decay = 0.15f, bool soft = false) {
    size_t a = size_t(start * kSampleRate), b = std::min(c.samples.size(), size_t((start + len) * kSampleRate));
    float last = 0;
    for (size_t i = a; i < b; ++i) {
        float x = t(i - a);
        float s = soft ? tri(x * hz) : 0.5f * (square(x * hz) + square(x * hz * 1.004f));
        last += (s - last) * 0.25f;
        float fade = std::min(1.0f, float(b - i) / 200.0f);  // no click at the end
        c.samples[i] += last * vol * env(x, attack, decay) * fade;
    }
}

void normalise(Clip& c, float peak = 0.9f) {
    float m = 0;
    for (float s : c.samples) m = std::max(m, std::fabs(s));
    if (m > 0) for (float& s : c.samples) s *= peak / m;
}

void makeAll() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> noise(-1, 1);
    {
        Clip c = make(0.05f);
        for (size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = std::sin(kTau * 1800 * t(i)) * env(t(i), 0.001f, 0.008f);
        normalise(c, 0.6f);
        g_clips["click"] = c;
    }
    {
        Clip c = make(0.03f);
        for (size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = (std::sin(kTau * 3200 * t(i)) + 0.3f * noise(rng)) * env(t(i), 0.0005f, 0.004f);
        normalise(c, 0.45f);
        g_clips["tick"] = c;
    }
    {
        Clip c = make(0.45f);  // the classic two-step chime
        note(c, 0, 0.08f, noteHz(26), 0.6f, 0.002f, 0.05f);
        note(c, 0.07f, 0.38f, noteHz(31), 0.6f, 0.002f, 0.15f);
        normalise(c, 0.7f);
        g_clips["coin"] = c;
    }
    {
        Clip c = make(1.4f);  // rising arpeggio to a held major chord
        const int steps[] = {0, 4, 7, 12};
        for (int i = 0; i < 4; ++i) note(c, 0.11f * float(i), 0.2f, noteHz(3 + steps[i]), 0.5f, 0.004f, 0.12f);
        for (int s : {12, 16, 19}) note(c, 0.44f, 0.95f, noteHz(3 + s), 0.35f, 0.01f, 0.5f);
        normalise(c, 0.8f);
        g_clips["win"] = c;
    }
    {
        Clip c = make(1.2f);  // falling, detuning tones
        for (int i = 0; i < 3; ++i) note(c, 0.22f * float(i), 0.35f, noteHz(-2 - 3 * i), 0.5f, 0.004f, 0.2f);
        size_t a = size_t(0.66f * kSampleRate);
        for (size_t i = a; i < c.samples.size(); ++i) {
            float x = t(i - a);
            c.samples[i] += 0.4f * square(x * (noteHz(-14) - 40 * x)) * env(x, 0.01f, 0.25f);
        }
        normalise(c, 0.75f);
        g_clips["fail"] = c;
    }
    {
        Clip c = make(0.9f);  // servo whine sweeping up, then a clunk
        float phase = 0;
        for (size_t i = 0; i < c.samples.size(); ++i) {
            float x = t(i);
            float hz = 180 + 900 * std::min(x / 0.6f, 1.0f);
            phase += hz / kSampleRate;
            float whine = 0.35f * (square(phase) * 0.4f + std::sin(kTau * phase * 2)) * (x < 0.62f ? 1.0f : std::exp(-(x - 0.62f) * 30));
            float clunk = x > 0.6f ? (std::sin(kTau * 70 * (x - 0.6f)) + 0.5f * noise(rng)) * env(x - 0.6f, 0.001f, 0.06f) : 0;
            c.samples[i] = whine * env(x, 0.02f, 10) + clunk;
        }
        normalise(c, 0.8f);
        g_clips["transform"] = c;
    }
    {
        Clip c = make(0.9f);  // explosion: filtered noise with a falling thump
        float lp = 0;
        for (size_t i = 0; i < c.samples.size(); ++i) {
            float x = t(i);
            lp += (noise(rng) - lp) * (0.35f - 0.3f * std::min(x / 0.9f, 1.0f));
            c.samples[i] = (lp * 1.6f + std::sin(kTau * (90 - 50 * x) * x) * 0.8f) * env(x, 0.002f, 0.22f);
        }
        normalise(c, 0.9f);
        g_clips["blast"] = c;
    }
    {
        Clip c = make(0.6f);  // power shot: a charged zap
        float phase = 0;
        for (size_t i = 0; i < c.samples.size(); ++i) {
            float x = t(i);
            phase += (1400 * std::exp(-x * 6) + 120) / kSampleRate;
            c.samples[i] = (square(phase) * 0.5f + 0.2f * noise(rng) * std::exp(-x * 20)) * env(x, 0.003f, 0.18f);
        }
        normalise(c, 0.7f);
        g_clips["power"] = c;
    }
    {
        Clip c = make(0.7f);  // a car crashing: crunching noise and rattling bits
        float lp = 0;
        for (size_t i = 0; i < c.samples.size(); ++i) {
            float x = t(i);
            lp += (noise(rng) - lp) * 0.5f;
            float rattle = square(x * 37) > 0 ? 1.0f : 0.6f;
            c.samples[i] = lp * rattle * env(x, 0.002f, 0.16f) + std::sin(kTau * 65 * x) * env(x, 0.001f, 0.08f);
        }
        normalise(c, 0.85f);
        g_clips["crash"] = c;
    }
    {
        Clip c = make(0.2f);
        for (size_t i = 0; i < c.samples.size(); ++i) {
            float x = t(i);
            c.samples[i] = (noise(rng) * 0.6f + std::sin(kTau * 160 * x)) * env(x, 0.001f, 0.04f);
        }
        normalise(c, 0.7f);
        g_clips["hit"] = c;
    }
    {
        Clip c = make(0.3f);
        float phase = 0;
        for (size_t i = 0; i < c.samples.size(); ++i) {
            float x = t(i);
            phase += (300 + 700 * x / 0.3f) / kSampleRate;
            c.samples[i] = tri(phase) * env(x, 0.004f, 0.09f);
        }
        normalise(c, 0.6f);
        g_clips["jump"] = c;
    }
    {
        // Eight seconds at 120 beats a minute: Am - F - C - G, bass on the beat,
        // arpeggio in eighths, kick and hats. The tail wraps into the start so the loop is seamless.
        const float beat = 0.5f;
        Clip c = make(16 * beat);
        const int roots[4] = {0, -4, 3, -2};  // A, F, C, G relative to A4
        const int third[4] = {3, 4, 4, 4};
        for (int bar = 0; bar < 4; ++bar) {
            int r = roots[bar] - 24;
            for (int b = 0; b < 4; ++b) note(c, (float(bar * 4 + b)) * beat, beat * 0.9f, noteHz(r), 0.45f, 0.005f, 0.25f);
            const int arp[8] = {0, 7, 12, third[bar] + 12, 7, 12, 19, third[bar] + 12};
            for (int e = 0; e < 8; ++e)
                note(c, (float(bar * 8 + e)) * beat / 2, beat / 2, noteHz(roots[bar] + arp[e] - 12), 0.16f, 0.003f, 0.09f, true);
        }
        for (int b = 0; b < 16; ++b) {
            size_t a = size_t(float(b) * beat * kSampleRate);
            for (size_t i = 0; i < size_t(0.25f * kSampleRate) && a + i < c.samples.size(); ++i) {
                float x = t(i);
                c.samples[a + i] += 0.7f * std::sin(kTau * (110 * std::exp(-x * 18) + 45) * x) * env(x, 0.001f, 0.08f);
            }
            size_t h = size_t((float(b) + 0.5f) * beat * kSampleRate);
            for (size_t i = 0; i < size_t(0.05f * kSampleRate) && h + i < c.samples.size(); ++i)
                c.samples[h + i] += 0.12f * noise(rng) * env(t(i), 0.001f, 0.012f);
        }
        normalise(c, 0.6f);
        g_clips["music"] = c;
    }
    {
        // Coins bursting out of a beaten enemy: a quick upward run of bright
        // bell tones, over the pickup's two-step chime an octave lower so the
        // two never sound alike. Made after the music, with no noise: the
        // other clips keep their bytes.
        Clip c = make(0.5f);
        const int run[4] = {19, 24, 28, 31};
        for (int i = 0; i < 4; ++i) {
            note(c, 0.045f * float(i), 0.3f, noteHz(run[i]), 0.45f, 0.002f, 0.07f, true);
            note(c, 0.045f * float(i), 0.2f, noteHz(run[i] + 12), 0.15f, 0.001f, 0.04f, true);
        }
        normalise(c, 0.7f);
        g_clips["coin_pop"] = c;
    }
    {
        // A robot bought: coins poured on the counter (three quick chimes)
        // and a bright major chord that rings out. No noise, so the clips
        // above keep their bytes.
        Clip c = make(0.9f);
        for (int i = 0; i < 3; ++i) note(c, 0.05f * float(i), 0.12f, noteHz(31 + 2 * i), 0.35f, 0.001f, 0.04f, true);
        for (int s : {15, 19, 22, 27}) note(c, 0.16f, 0.72f, noteHz(s), 0.3f, 0.006f, 0.3f);
        normalise(c, 0.75f);
        g_clips["purchase"] = c;
    }
    {
        // A prize won: a short fanfare, three rising notes and a held chord.
        Clip c = make(1.1f);
        const int steps[] = {7, 12, 16};
        for (int i = 0; i < 3; ++i) note(c, 0.09f * float(i), 0.14f, noteHz(steps[i]), 0.45f, 0.003f, 0.08f);
        for (int s : {19, 24, 28}) note(c, 0.3f, 0.8f, noteHz(s), 0.3f, 0.008f, 0.35f, true);
        normalise(c, 0.75f);
        g_clips["prize"] = c;
    }
    {
        // A locked level tapped: two low, dull knocks, no noise (the clips
        // above keep their bytes).
        Clip c = make(0.22f);
        for (int i = 0; i < 2; ++i) note(c, 0.09f * float(i), 0.1f, noteHz(-17), 0.6f, 0.002f, 0.035f);
        normalise(c, 0.6f);
        g_clips["denied"] = c;
    }
    {
        // The car's engine, looped and sped up with the revs: a low firing
        // pulse rich in harmonics. Every part is a whole number of cycles in
        // the clip's one second, so the loop has no seam; no noise, so the
        // clips above keep their bytes.
        Clip c = make(1.0f);
        for (size_t i = 0; i < c.samples.size(); ++i) {
            float x = t(i), s = 0;
            for (int k = 1; k <= 8; ++k) s += std::sin(kTau * 48.0f * float(k) * x) / float(k);
            float pulse = 0.6f + 0.4f * std::sin(kTau * 24.0f * x);
            c.samples[i] = s * pulse + 0.3f * std::sin(kTau * 96.0f * x + 1.3f);
        }
        normalise(c, 0.5f);
        g_clips["engine"] = c;
    }
    {
        // The key taken: a bright shimmer up an arpeggio and a ringing high
        // pair, quicker than the prize fanfare; no noise (the clips above
        // keep their bytes).
        Clip c = make(0.8f);
        const int run[5] = {12, 16, 19, 24, 28};
        for (int i = 0; i < 5; ++i) note(c, 0.04f * float(i), 0.18f, noteHz(run[i]), 0.4f, 0.002f, 0.06f, true);
        for (int s : {28, 31}) note(c, 0.22f, 0.55f, noteHz(s), 0.28f, 0.004f, 0.25f, true);
        normalise(c, 0.7f);
        g_clips["key"] = c;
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

const Clip* findClip(const std::string& name) {
    auto it = g_clips.find(name);
    return it == g_clips.end() ? nullptr : &it->second;
}

std::vector<std::string> clipNames() {
    std::vector<std::string> out;
    for (auto& [k, v] : g_clips) out.push_back(k);
    return out;
}

}  // namespace mecha::audio
