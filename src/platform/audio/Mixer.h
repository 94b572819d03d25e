#pragma once
// The small software mixer: voices playing clips at a volume, once or looped,
// scaled by a global listener volume, mixed into an SDL audio device. Without
// a device (headless, CI, a machine with no sound card) the same mixer runs
// silent: voices still advance with the frames pumped, so a sound ends when it
// would have. Voice calls are main thread; the device's callback thread only
// mixes, under SDL's audio lock. One mixer at a time.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/Clip.h"

namespace mecha::audio {

class Mixer {
public:
    // silent: never open a device. Falls back to silent when opening fails.
    static std::unique_ptr<Mixer> create(bool silent);
    // The mixer in use; a silent one is made on first use when none exists.
    static Mixer& current();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Returns a voice id (> 0), or 0 when clip is null.
    uint32_t play(const Clip* clip, float volume, bool loop);
    void stop(uint32_t voice);
    bool playing(uint32_t voice) const;
    void setVolume(uint32_t voice, float volume);
    // Playback speed: 2 plays an octave up in half the time (an engine's revs).
    void setRate(uint32_t voice, float rate);
    void stopAll();
    bool silent() const { return device_ == 0; }
    int voices() const;
    // Voices now playing this clip (tests ask which sound a moment made).
    int voicesOf(const Clip* clip) const;

    // The app is in the background: the device stops asking for sound and a
    // silent mixer stops moving its voices on, until resumed; voices keep
    // their places.
    void setSuspended(bool suspended);
    bool suspended() const { return suspended_; }

    // Silent mixers move their voices on by this many seconds.
    void pump(float seconds);
    // Mixes `frames` stereo frames (interleaved floats) and advances the voices.
    void mix(float* out, int frames);

private:
    Mixer() = default;
    struct Voice {
        uint32_t id;
        const Clip* clip;
        double pos;  // in samples; fractional once the rate is not 1
        float volume;
        bool loop;
        float rate = 1;
    };
    void lock() const;
    void unlock() const;
    std::vector<Voice> voices_;
    uint32_t nextId_ = 1;
    uint32_t device_ = 0;
    double pumpCarry_ = 0;
    bool suspended_ = false;
};

// Scales everything the mixer plays, [0, 1]. Kept when mixers come and go.
void setListenerVolume(float volume);
float listenerVolume();

}  // namespace mecha::audio
