#pragma once
// A sound in memory: mono float samples in [-1, 1] at kSampleRate.
#include <vector>

namespace mecha::audio {

inline constexpr int kSampleRate = 44100;

struct Clip {
    std::vector<float> samples;
    float seconds() const { return float(samples.size()) / float(kSampleRate); }
};

}  // namespace mecha::audio
