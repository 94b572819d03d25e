#pragma once
// A sound in memory: mono float samples in [-1, 1] at kSampleRate, and how
// the mixer treats it.
#include <vector>

namespace mecha::audio {

inline constexpr int kSampleRate = 44100;

enum class ClipRole {
    effect,  // a one-shot: varied a little in pitch and level each time
    fixed,   // a one-shot heard the same every time (interface ticks, the engine loop)
    jingle,  // a win, a fail, a fanfare: the music steps back under it
    music,   // a track: fades in and out, ducks under jingles, goes on where it stopped
};

struct Clip {
    std::vector<float> samples;
    ClipRole role = ClipRole::fixed;
    // Other takes of the same sound (a second and third hit); the mixer picks
    // among this clip and these each time it is played.
    std::vector<const Clip*> takes;
    float seconds() const { return float(samples.size()) / float(kSampleRate); }
};

}  // namespace mecha::audio
