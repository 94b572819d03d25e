#pragma once
// The small software mixer: voices playing clips at a volume, once or looped,
// scaled by a global listener volume, through a master bus, into an SDL audio
// device. Without a device (headless, CI, scenario scripts, a machine with no
// sound card) the same mixer runs on a null device: each frame's pump mixes
// exactly the frame's time of sound (735 samples for 1/60 s) and throws it
// away, or writes it to a capture file, so what a headless run sounds like can
// be measured. Voice calls are main thread; the device's callback thread only
// mixes, under SDL's audio lock. One mixer at a time.
//
// Why it sounds the way it does:
//   - Every change of level is a short ramp (8 ms): a stop, a volume change,
//     the sound switch, a pause. A cut from a loud sample to silence is a click.
//   - Music fades in and out over half a second, steps back under jingles and
//     goes on where it stopped when it is played again, so scenes hand the
//     music to each other instead of restarting it from bar 1.
//   - A voice stopped before it was ever heard is dropped without a sound.
//   - The master bus leaves 6 dB of headroom and a look-ahead limiter keeps
//     the true peak under -1 dBFS however many voices pile up; no more than
//     two copies of one clip may start within 50 ms (a third would only add
//     level, not a sound).
//   - Effects vary a little each time (pitch ±5 %, level ±2 dB, and one of
//     their takes), drawn from the mixer's own seeded generator: the same run
//     with the same seed sounds the same.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/Clip.h"

namespace mecha::audio {

class Mixer {
public:
    // silent: the null device, never a real one. Falls back to it when opening fails.
    static std::unique_ptr<Mixer> create(bool silent);
    // The mixer in use; a null-device one is made on first use when none exists.
    static Mixer& current();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Returns a voice id (> 0), or 0 when clip is null or the copy cap turned it away.
    uint32_t play(const Clip* clip, float volume, bool loop);
    // Fades the voice out (a ramp; music over half a second). It counts as stopped at once.
    void stop(uint32_t voice);
    bool playing(uint32_t voice) const;
    // Seconds into the clip the voice is at (0 when it is not playing).
    double position(uint32_t voice) const;
    void setVolume(uint32_t voice, float volume);
    // Playback speed: 2 plays an octave up in half the time (an engine's revs).
    void setRate(uint32_t voice, float rate);
    void stopAll();
    // Everything ramps down (8 ms) and holds, without a click; false plays on.
    void setPaused(bool paused);
    bool silent() const { return device_ == 0; }
    int voices() const;
    // Voices now playing this clip or one of its takes (tests ask which sound a moment made).
    int voicesOf(const Clip* clip) const;

    // The app is in the background: the device stops asking for sound and a
    // silent mixer stops moving its voices on, until resumed; voices keep
    // their places.
    void setSuspended(bool suspended);
    bool suspended() const { return suspended_; }

    // The null device mixes this many seconds (carrying fractions of a sample
    // to the next call); a real device's mixer ignores it.
    void pump(float seconds);
    // Mixes `frames` stereo frames (interleaved floats) and advances the voices.
    void mix(float* out, int frames);

    // Writes what the null device mixes from now on to a WAV file (32-bit
    // float stereo at kSampleRate). False with `error` when it cannot be made.
    bool startCapture(const std::string& wavPath, std::string& error);
    void stopCapture();
    // The generator behind the effects' variety.
    void setSeed(uint64_t seed) { rng_ = seed ? seed : 1; }

    // The master bus, for tests and the benchmark.
    static constexpr float kHeadroom = 0.5f;        // -6 dB before the limiter
    static constexpr float kCeiling = 0.7943f;      // -2 dBFS sample peak: -1 dBTP with margin for inter-sample peaks
    static constexpr int kLookahead = 64;           // samples (1.5 ms)
    static constexpr int kRampSamples = 353;        // 8 ms
    static constexpr int kCopiesIn50ms = 2;

private:
    Mixer();
    struct Voice {
        uint32_t id;
        const Clip* asked;  // the clip played (its takes count as it)
        const Clip* clip;   // the take sounding
        double pos;         // in samples; fractional once the rate is not 1
        float volume;       // the caller's
        float trim = 1;     // the effect's level variety
        float rate = 1;     // the caller's
        float detune = 1;   // the effect's pitch variety
        bool loop;
        bool stopping = false;
        bool heard = false;
        float gain = 0, step = 0;  // the ramped gain and its step per sample
        uint64_t startedAt = 0;
    };
    void lock() const;
    void unlock() const;
    void retarget(Voice& v, int rampSamples);
    float random01();
    void mixMono(float* mono, int frames);
    void limit(float* mono, int frames);
    void writeCapture(const float* stereo, int frames);

    std::vector<Voice> voices_;
    uint32_t nextId_ = 1;
    uint32_t device_ = 0;
    bool audioSystem_ = false;  // the sound system is up (kept, even with no device, until the mixer goes)
    double pumpCarry_ = 0;
    uint64_t clock_ = 0;  // samples mixed so far
    uint64_t rng_ = 0x9E3779B97F4A7C15ull;
    float listener_ = -1;  // the listener gain as ramped; -1 until the first mix
    float duck_ = 1;       // music's gain under jingles
    float pause_ = 1;
    bool paused_ = false;
    int pausedRun_ = 0;  // samples mixed at a pause gain of 0
    // Where each track stopped, so the next play goes on from there.
    std::unordered_map<const Clip*, double> bookmarks_;
    // The limiter: the delay line, the trailing minimum of the gain each sample
    // needs (a monotonic queue), the held gain and the running mean over the look-ahead.
    float delay_[kLookahead] = {};
    float held_[kLookahead] = {};
    float needQ_[kLookahead + 1] = {};
    uint64_t needAt_[kLookahead + 1] = {};
    int qHead_ = 0, qLen_ = 0;
    double heldSum_ = kLookahead;
    float hold_ = 1;
    uint64_t limPos_ = 0;
    std::vector<float> scratch_, stereo_;
    std::FILE* capture_ = nullptr;
    uint64_t captured_ = 0;
    bool suspended_ = false;
};

// Scales everything the mixer plays, [0, 1]. Kept when mixers come and go.
void setListenerVolume(float volume);
float listenerVolume();

}  // namespace mecha::audio
