/*
 * Loads WAV data as interleaved float samples and derives loudness, true peak, clipping, clicks,
 * filtered copies and spectra from it. A Sound goes in by const reference and filters return a new
 * one, so the functions share no state and can be called in any order once a Sound is filled. The
 * measurements divide by channels and rate, so both must be positive. Loudness, peak and clipping
 * look at all channels, while clicks, energy and powerSpectrum read the first channel only.
 */
#include "AudioMeasure.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace mecha::audiomeasure {
namespace {

// Built byte by byte, so neither host byte order nor alignment matters. The top byte is widened
// first because shifting a promoted int by 24 would overflow from 128 upwards.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Second-order filter in transposed direct form II. z1 and z2 carry the history from sample to
// sample, so one instance serves one channel, fed in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    float run(float x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return float(y);
    }
};

// Second-order section with Q = 1/sqrt(2). Coefficients are divided by a0 here so that run need
// not do it. For a low pass at a quarter of the rate, b0 is 0.293, b1 0.586, a1 0 and a2 0.172,
// giving a gain of 1 at 0 Hz. hz must lie below half the rate.
Biquad butterworth(double hz, int rate, bool high) {
    const double w = 2 * M_PI * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * M_SQRT1_2);
    const double a0 = 1 + alpha;
    Biquad q{};
    if (high) {
        q.b0 = (1 + c) / 2 / a0;
        q.b1 = -(1 + c) / a0;
    } else {
        q.b0 = (1 - c) / 2 / a0;
        q.b1 = (1 - c) / a0;
    }
    q.b2 = q.b0;
    q.a1 = -2 * c / a0;
    q.a2 = (1 - alpha) / a0;
    return q;
}

Sound filtered(const Sound& s, double hz, bool high) {
    Sound out = s;
    for (int ch = 0; ch < s.channels; ++ch) {
        // A fresh filter per channel keeps one channel's history out of the next. Each sample is
        // read before it is overwritten, so filtering in place works.
        Biquad q = butterworth(hz, s.rate, high);
        for (size_t i = size_t(ch); i < out.samples.size(); i += size_t(s.channels)) out.samples[i] = q.run(out.samples[i]);
    }
    return out;
}

}  // namespace

bool readWav(const std::string& path, Sound& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) {
        error = path + ": not a WAV file";
        return false;
    }
    int format = 0, bits = 0;
    // Walks the chunks as long as an 8-byte chunk header fits. The format chunk must come before
    // the data: until it is seen, format and bits are 0 and the data is refused.
    for (size_t p = 12; p + 8 <= b.size();) {
        const uint32_t len = le32(&b[p + 4]);
        const unsigned char* body = &b[p + 8];
        if (!std::memcmp(&b[p], "fmt ", 4) && len >= 16) {
            format = le16(body);
            out.channels = le16(body + 2);
            out.rate = int(le32(body + 4));
            bits = le16(body + 14);
        } else if (!std::memcmp(&b[p], "data", 4)) {
            // The stated length is cut to the bytes present, so a file that ends early yields the
            // samples it has.
            const size_t n = std::min<size_t>(len, b.size() - p - 8);
            out.samples.clear();
            if (format == 3 && bits == 32) {
                out.samples.resize(n / 4);
                std::memcpy(out.samples.data(), body, out.samples.size() * 4);
            } else if (format == 1 && bits == 16) {
                // The signed cast maps the range to -1 up to 32767/32768. An odd last byte is
                // dropped.
                for (size_t i = 0; i + 1 < n; i += 2) out.samples.push_back(float(int16_t(le16(body + i))) / 32768.0f);
            } else {
                error = path + ": only 16-bit PCM and 32-bit float WAV files are read";
                return false;
            }
            return out.channels > 0;
        }
        // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
        p += 8 + len + (len & 1);
    }
    error = path + ": no data chunk";
    return false;
}

// channels is not set here, so the result relies on the default in Sound.
Sound monoSound(const std::vector<float>& samples, int rate) {
    Sound s;
    s.rate = rate;
    s.samples = samples;
    return s;
}

Figures measure(const Sound& s) {
    Figures f;
    f.seconds = s.seconds();
    const size_t frames = s.samples.size() / size_t(s.channels);
    ebur128_state* st = ebur128_init(unsigned(s.channels), unsigned(s.rate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    // Counts a single channel as if played from two speakers, about 3 LU louder than one channel
    // alone.
    if (s.channels == 1) ebur128_set_channel(st, 0, EBUR128_DUAL_MONO);
    ebur128_add_frames_float(st, s.samples.data(), frames);
    double lufs = 0;
    // Silence measures as minus infinity; lufs then keeps its default.
    if (ebur128_loudness_global(st, &lufs) == EBUR128_SUCCESS && std::isfinite(lufs)) f.lufs = lufs;
    double peak = 0;
    for (int ch = 0; ch < s.channels; ++ch) {
        double p = 0;
        if (ebur128_true_peak(st, unsigned(ch), &p) == EBUR128_SUCCESS) peak = std::max(peak, p);
    }
    // A peak of 1.0 gives 0 and 0.5 gives about -6. Zero has no logarithm, so -100 stands for it.
    f.truePeakDbtp = peak > 0 ? 20 * std::log10(peak) : -100;
    ebur128_destroy(&st);
    // Far enough back that a clipped first frame opens a burst.
    long lastClip = -1000000;
    const long gap = s.rate / 100;
    for (size_t i = 0; i < frames; ++i) {
        bool clip = false;
        for (int ch = 0; ch < s.channels; ++ch) clip |= std::fabs(s.samples[i * size_t(s.channels) + size_t(ch)]) >= 0.99999f;
        if (!clip) continue;
        ++f.clipped;
        // A burst ends after more than 10 ms without clipping. At 48000 Hz the gap is 480 frames,
        // so clipped frames 100, 400 and 1000 count as three samples in two bursts.
        if (long(i) - lastClip > gap) ++f.clipBursts;
        lastClip = long(i);
    }
    f.clicks = clicks(s);
    return f;
}

double loudestMomentary(const Sound& s) {
    ebur128_state* st = ebur128_init(unsigned(s.channels), unsigned(s.rate), EBUR128_MODE_M);
    if (s.channels == 1) ebur128_set_channel(st, 0, EBUR128_DUAL_MONO);
    const size_t frames = s.samples.size() / size_t(s.channels), hop = size_t(s.rate) / 50;
    double best = -HUGE_VAL;
    // Past the end, silence: a clip shorter than 400 ms is judged over the whole window.
    std::vector<float> tail(size_t(s.rate) / 2 * size_t(s.channels), 0.0f);
    // Feeds 20 ms at a time and keeps the highest momentary reading. The half second of silence at
    // the end carries the 400 ms window past the last sound.
    for (size_t at = 0; at < frames + tail.size() / size_t(s.channels); at += hop) {
        if (at < frames) {
            const size_t n = std::min(hop, frames - at);
            ebur128_add_frames_float(st, s.samples.data() + at * size_t(s.channels), n);
        } else {
            ebur128_add_frames_float(st, tail.data(), hop);
        }
        double m = 0;
        if (ebur128_loudness_momentary(st, &m) == EBUR128_SUCCESS && std::isfinite(m)) best = std::max(best, m);
    }
    ebur128_destroy(&st);
    // Without a finite reading, best is still minus infinity and -70 is returned.
    return std::isfinite(best) ? best : -70;
}

// Finds jumps between neighbouring samples that stand far above the jumps around them. seconds may
// be null; otherwise the time of each click is appended to it.
long clicks(const Sound& s, std::vector<double>* seconds) {
    const size_t step = size_t(s.channels), frames = s.samples.size() / step;
    if (frames < 3) return 0;
    std::vector<double> sq(frames + 1, 0.0);  // running sum of squared jumps
    for (size_t i = 1; i < frames; ++i) {
        const double d = double(s.samples[i * step]) - double(s.samples[(i - 1) * step]);
        // sq[i + 1] includes the jump at i, so the sum over a to b is sq[b + 1] - sq[a], whatever
        // the window's width.
        sq[i + 1] = sq[i] + d * d;
    }
    // 5 ms to either side for comparison, and 10 ms after a click in which no other is counted.
    // last starts far enough back for the first jump to qualify.
    const long w = s.rate / 200, skip = s.rate / 100;
    long count = 0, last = -skip - 1;
    for (long i = 1; i < long(frames); ++i) {
        const double d = std::fabs(double(s.samples[size_t(i) * step]) - double(s.samples[size_t(i - 1) * step]));
        if (d < 1e-3 || i - last <= skip) continue;
        const long a = std::max(1L, i - w), b = std::min(long(frames) - 1, i + w);
        // The window either side, without the jump itself and its neighbours.
        const long ea = std::max(a, i - 2), eb = std::min(b, i + 2);
        const double total = (sq[size_t(b) + 1] - sq[size_t(a)]) - (sq[size_t(eb) + 1] - sq[size_t(ea)]);
        const long n = (b - a + 1) - (eb - ea + 1);
        // Subtracting large running sums can round to just below zero, which would make the root
        // NaN. With no neighbours left, norm is 0 and a jump of 0.001 or more counts.
        const double norm = n > 0 ? std::sqrt(std::max(total, 0.0) / double(n)) : 0;
        // If the surrounding jumps have an RMS of 0.01, a jump must exceed 0.2 to count.
        if (d > 20 * norm) {
            ++count;
            if (seconds) seconds->push_back(double(i) / s.rate);
            last = i;
        }
    }
    return count;
}

Sound highpass(const Sound& s, double hz) { return filtered(s, hz, true); }
Sound lowpass(const Sound& s, double hz) { return filtered(s, hz, false); }

// Mean square, not a sum, so sounds of different lengths compare. A full-scale sine gives about
// 0.5, an empty sound 0.
double energy(const Sound& s) {
    double e = 0;
    size_t n = 0;
    for (size_t i = 0; i < s.samples.size(); i += size_t(s.channels), ++n) e += double(s.samples[i]) * s.samples[i];
    return n ? e / double(n) : 0;
}

// n must be a power of two and start counts frames. Frames past the end read as zero. Bin i lies
// at i * rate / n Hz, so at 48000 Hz with n = 4096 bin 100 is about 1172 Hz. The powers are not
// scaled by n.
std::vector<double> powerSpectrum(const Sound& s, size_t start, size_t n) {
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t at = (start + i) * size_t(s.channels);
        const double x = at < s.samples.size() ? s.samples[at] : 0.0;
        // The Hann window fades the block in and out, so its cut edges do not smear energy across
        // the bins.
        a[i] = x * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n)));
    }
    // Iterative radix-2.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // j is i with its bits reversed: for n = 8, 1 pairs with 4 and 3 with 6. Swapping only
        // when i < j keeps a pair from being swapped back.
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> u = 1;
            for (size_t k = 0; k < len / 2; ++k, u *= w) {
                // Both values are copied before either slot is written, which lets the transform
                // run in place.
                auto x = a[i + k], y = a[i + k + len / 2] * u;
                a[i + k] = x + y;
                a[i + k + len / 2] = x - y;
            }
        }
    }
    std::vector<double> p(n / 2 + 1);
    // The input is real, so the bins above n / 2 would only mirror these.
    for (size_t i = 0; i <= n / 2; ++i) p[i] = std::norm(a[i]);
    return p;
}

// The goals are plain text in the output; no figure is compared with them here.
std::string formatFigures(const Figures& f) {
    char b[512];
    std::snprintf(b, sizeof b,
                  "figure: audio_lufs = %.1f LUFS (goal -16 to -14)\n"
                  "figure: audio_true_peak_dbtp = %.2f dBTP (goal <= -1)\n"
                  "figure: audio_clipped_samples = %ld samples in %ld bursts (goal 0)\n"
                  "figure: audio_clicks = %ld (goal 0)\n",
                  f.lufs, f.truePeakDbtp, f.clipped, f.clipBursts, f.clicks);
    return b;
}

}  // namespace mecha::audiomeasure
