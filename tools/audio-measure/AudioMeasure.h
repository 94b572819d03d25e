#pragma once
// Measuring what the game sounds like, from a capture (--audio-capture) or a
// clip: loudness and true peak by EBU R 128 (libebur128), clipped samples,
// clicks, and the spectrum pieces the mix is judged by (what survives a phone
// speaker's 300 Hz high-pass, what a square wave folds back below Nyquist).
#include <cstddef>
#include <string>
#include <vector>

namespace mecha::audiomeasure {

struct Sound {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved
    double seconds() const { return channels ? double(samples.size()) / channels / rate : 0; }
};

// 16-bit PCM or 32-bit float WAV files.
bool readWav(const std::string& path, Sound& out, std::string& error);
Sound monoSound(const std::vector<float>& samples, int rate = 44100);

struct Figures {
    double seconds = 0;
    double lufs = -70;             // integrated loudness
    double truePeakDbtp = -100;    // the highest true peak of any channel
    long clipped = 0;              // samples at or past full scale
    long clipBursts = 0;           // runs of clipped samples less than 10 ms apart
    long clicks = 0;               // see clicks()
};
Figures measure(const Sound& s);

// The loudest 400 ms of the sound (momentary loudness), in LUFS.
double loudestMomentary(const Sound& s);

// Jumps from one sample to the next of more than 20 times the local norm (the
// RMS of the jumps within 5 ms either side) and more than -60 dBFS; one count
// per 10 ms. Of the first channel.
long clicks(const Sound& s, std::vector<double>* seconds = nullptr);

// Through a second-order Butterworth high-pass at `hz` (a phone speaker's bottom end).
Sound highpass(const Sound& s, double hz);
// Through a second-order Butterworth low-pass.
Sound lowpass(const Sound& s, double hz);
// Mean square of the first channel.
double energy(const Sound& s);

// Power spectrum of `n` samples of the first channel from `start` (n a power
// of two), Hann-windowed: n/2 + 1 bins of rate/n Hz each.
std::vector<double> powerSpectrum(const Sound& s, size_t start, size_t n);

std::string formatFigures(const Figures& f);

}  // namespace mecha::audiomeasure
