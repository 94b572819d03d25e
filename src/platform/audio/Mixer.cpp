/*
 * Mixes clips into stereo sound on one of two paths: a device callback asks for blocks, or pump
 * makes them for the time that passed. Voice calls change a shared list under the device lock, and
 * mix reads it. There mixMono adds up the voices, with their ramps and the music's duck, and limit
 * applies headroom, listener volume, pause and the limiter before the result is copied to both
 * channels. Level changes mostly just set a target and a step, and the next blocks carry them out.
 */
#include "platform/audio/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/log/Log.h"
#include "platform/scene/ProcessState.h"

namespace mecha::audio {
namespace {
// Does not own the mixer: whoever called create does, and the destructor clears this. Only the
// fallback is owned here.
Mixer* g_current = nullptr;
std::unique_ptr<Mixer> g_fallback;
std::atomic<float> g_listener{1.0f};  // read by the audio thread
// The listener volume is the player's sound switch for the whole run.
const bool g_listenerReset = [] {
    processstate::onReset([] { g_listener = 1.0f; });
    return true;
}();

constexpr int kMusicFade = kSampleRate / 2;           // half a second in and out
constexpr uint64_t kCopyWindow = kSampleRate / 20;    // 50 ms
constexpr float kDuckGain = 0.35f;                    // about -9 dB under a jingle
// The share of the remaining distance covered per sample, for a time constant of 50 ms: after 2205
// samples a gain has gone about 63% of the way.
const float kDuckAttack = 1 - std::exp(-1.0f / (0.05f * kSampleRate));
const float kDuckRelease = 1 - std::exp(-1.0f / (0.4f * kSampleRate));
const float kLimitRelease = 1 - std::exp(-1.0f / (0.08f * kSampleRate));

void callback(void* user, Uint8* stream, int bytes) {
    static_cast<Mixer*>(user)->mix(reinterpret_cast<float*>(stream), bytes / int(sizeof(float) * 2));
}

// WAV numbers are little-endian, so the bytes are laid out by hand and come out the same on any
// machine.
void put32(std::FILE* f, uint32_t v) {
    const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void put16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
}  // namespace

void setListenerVolume(float v) { g_listener = std::clamp(v, 0.0f, 1.0f); }
float listenerVolume() { return g_listener; }

// Matches the starting heldSum_ of 64, so the limiter's mean gain begins at 1.
Mixer::Mixer() { std::fill(held_, held_ + kLookahead, 1.0f); }

std::unique_ptr<Mixer> Mixer::create(bool silent) {
    // Dropped before the new mixer is registered, because the fallback's destructor clears
    // g_current when it is the current one.
    if (g_current == g_fallback.get()) g_fallback.reset();
    std::unique_ptr<Mixer> m(new Mixer());
    g_current = m.get();
    if (silent) return m;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine(std::string("audio: no sound system (") + SDL_GetError() + "), playing silently");
        return m;
    }
    m->audioSystem_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = callback;
    want.userdata = m.get();
    // The final 0 allows no format changes: SDL converts if the hardware differs, so the callback
    // can count on stereo floats at kSampleRate.
    m->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m->device_ == 0) {
        // The sound system stays up until the mixer goes: shutting it now
        // would wait (up to a tenth of a second, on ALSA) for its device
        // watcher, in front of the first frame.
        logLine(std::string("audio: no sound device (") + SDL_GetError() + "), playing silently");
        return m;
    }
    SDL_PauseAudioDevice(m->device_, 0);
    return m;
}

Mixer& Mixer::current() {
    if (!g_current) {
        g_fallback = create(true);
        g_current = g_fallback.get();
    }
    return *g_current;
}

Mixer::~Mixer() {
    // Closing the device ends the callbacks first, so none can run on members that are being
    // destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    if (audioSystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    stopCapture();
    if (g_current == this) g_current = nullptr;
}

// Without a device no callback thread exists, so there is nothing to lock against.
void Mixer::lock() const { if (device_) SDL_LockAudioDevice(device_); }
void Mixer::unlock() const { if (device_) SDL_UnlockAudioDevice(device_); }

float Mixer::random01() {
    // xorshift64*: the same numbers on every compiler and library, so a seed replays.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and always
    // below 1.
    return float((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / float(1 << 24);
}

// Sets the per-sample step that mixMono follows, or jumps when there is no ramp. Going from 0 to
// 0.8 in 353 samples gives a step of about 0.0023. A stopping voice aims at 0 whatever its volume.
void Mixer::retarget(Voice& v, int rampSamples) {
    const float target = v.stopping ? 0.0f : v.volume * v.trim;
    if (rampSamples <= 0) {
        v.gain = target;
        v.step = 0;
    } else {
        v.step = (target - v.gain) / float(rampSamples);
    }
}

uint32_t Mixer::play(const Clip* clip, float volume, bool loop) {
    if (!clip || clip->samples.empty()) return 0;
    lock();
    int recent = 0;
    // Copies are matched by the clip asked for, so different takes share one cap. The clock moves
    // only as sound is mixed, so all plays between two blocks count as simultaneous.
    for (const Voice& v : voices_)
        if (v.asked == clip && !v.stopping && v.startedAt + kCopyWindow > clock_) ++recent;
    if (recent >= kCopiesIn50ms) {
        unlock();
        return 0;
    }
    Voice v{};
    v.id = nextId_++;
    v.asked = clip;
    v.clip = clip;
    v.volume = volume;
    v.loop = loop;
    v.startedAt = clock_;
    int ramp = 0;
    if (clip->role == ClipRole::effect) {
        if (!clip->takes.empty()) {
            // With two takes the draw gives 0, 1 or 2: 0 keeps the clip itself, 1 and 2 pick the
            // first and second take.
            size_t k = size_t(random01() * float(clip->takes.size() + 1));
            if (k > 0 && k <= clip->takes.size()) v.clip = clip->takes[k - 1];
        }
        v.detune = 1 + 0.05f * (2 * random01() - 1);
        // A level between -2 and +2 dB as a factor, from about 0.79 to 1.26.
        v.trim = std::pow(10.0f, 2 * (2 * random01() - 1) / 20);
    } else if (clip->role == ClipRole::music) {
        auto it = bookmarks_.find(clip);
        v.pos = it == bookmarks_.end() ? 0 : it->second;
        // Only a track resumed midway fades in over half a second; from its top it gets the short
        // ramp. Other roles start at full level, which keeps their attack.
        ramp = v.pos > 0 ? kMusicFade : kRampSamples;
    }
    retarget(v, ramp);
    voices_.push_back(v);
    unlock();
    return v.id;
}

void Mixer::stop(uint32_t voice) {
    lock();
    for (auto it = voices_.begin(); it != voices_.end(); ++it) {
        if (it->id != voice || it->stopping) continue;
        if (!it->heard) {  // never heard: nothing to fade
            voices_.erase(it);
            break;
        }
        it->stopping = true;
        int ramp = kRampSamples;
        if (it->clip->role == ClipRole::music) {
            ramp = kMusicFade;
            const double n = double(it->clip->samples.size());
            // Marks where the fade will end, not where it begins, so the next play does not repeat
            // what was heard fading. A 10 s track stopped at 9.8 s at rate 1 reaches 10.3 s, which
            // wraps to 0.3 s.
            bookmarks_[it->asked] = std::fmod(it->pos + double(ramp) * it->rate, n);
        }
        retarget(*it, ramp);
        break;
    }
    unlock();
}

void Mixer::stopAll() {
    lock();
    // Unlike stop, this writes no bookmarks and gives music the short ramp too. Voices not yet
    // mixed are erased, since they have no sound to fade.
    std::erase_if(voices_, [](const Voice& v) { return !v.heard; });
    for (auto& v : voices_) {
        if (v.stopping) continue;
        v.stopping = true;
        retarget(v, kRampSamples);
    }
    unlock();
}

void Mixer::setPaused(bool paused) {
    lock();
    paused_ = paused;
    unlock();
}

bool Mixer::playing(uint32_t voice) const {
    lock();
    // A voice fading out is still in the list, but counts as stopped.
    bool found = std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice && !v.stopping; });
    unlock();
    return voice != 0 && found;
}

double Mixer::position(uint32_t voice) const {
    lock();
    double at = 0;
    for (const Voice& v : voices_)
        if (v.id == voice && !v.stopping) at = v.pos / kSampleRate;
    unlock();
    return at;
}

void Mixer::setVolume(uint32_t voice, float volume) {
    lock();
    for (auto& v : voices_)
        if (v.id == voice && !v.stopping && v.volume != volume) {
            v.volume = volume;
            // A voice not mixed yet takes the level at once, since nothing has sounded that could
            // click.
            retarget(v, v.heard ? kRampSamples : 0);
        }
    unlock();
}

void Mixer::setRate(uint32_t voice, float rate) {
    rate = std::clamp(rate, 0.05f, 8.0f);
    lock();
    for (auto& v : voices_) if (v.id == voice) v.rate = rate;
    unlock();
}

int Mixer::voices() const {
    lock();
    int n = int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.stopping; }));
    unlock();
    return n;
}

int Mixer::voicesOf(const Clip* clip) const {
    lock();
    int n = int(std::count_if(voices_.begin(), voices_.end(),
                              [&](const Voice& v) { return clip && v.asked == clip && !v.stopping; }));
    unlock();
    return n;
}

void Mixer::setSuspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    if (device_) SDL_PauseAudioDevice(device_, suspended ? 1 : 0);
}

void Mixer::pump(float seconds) {
    // Leaves before the carry is touched, so time spent suspended is not made up later.
    if (suspended_) return;
    if (device_ || seconds <= 0) return;
    pumpCarry_ += double(seconds) * kSampleRate;
    // At 0.0125 s a call, 551.25 samples are due: 551 are mixed and 0.25 is carried, so every
    // fourth call mixes 552.
    int frames = int(pumpCarry_);
    pumpCarry_ -= double(frames);
    stereo_.resize(size_t(frames) * 2);
    mix(stereo_.data(), frames);
    writeCapture(stereo_.data(), frames);
}

// The buffer must hold twice `frames` floats, because the duck curve is kept behind the mix.
void Mixer::mixMono(float* mono, int frames) {
    std::fill(mono, mono + frames, 0.0f);
    // The music's duck follows whether a jingle is sounding, at the block's start.
    bool jingle = false;
    for (const Voice& v : voices_) jingle |= v.clip->role == ClipRole::jingle && !v.stopping;
    const float duckTarget = jingle ? kDuckGain : 1.0f;
    float* duck = mono + frames;  // the second half of the scratch buffer
    for (int i = 0; i < frames; ++i) {
        // Steps back quickly and returns slowly: 50 ms into a jingle the music is at about 0.59 on
        // its way to 0.35.
        duck_ += (duckTarget - duck_) * (duckTarget < duck_ ? kDuckAttack : kDuckRelease);
        duck[i] = duck_;
    }
    for (auto& v : voices_) {
        const auto& s = v.clip->samples;
        const double n = double(s.size());
        const double rate = double(v.rate) * double(v.detune);
        const bool music = v.clip->role == ClipRole::music;
        const float target = v.stopping ? 0.0f : v.volume * v.trim;
        float g = v.gain;
        // From here on a stop has to fade this voice instead of erasing it.
        v.heard = true;
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= n) {
                if (!v.loop) break;
                // Takes off as many whole lengths as needed, since a high rate can jump past a
                // very short clip more than once: position 12 in 5 samples becomes 2.
                v.pos -= n * std::floor(v.pos / n);
            }
            if (v.step != 0) {
                g += v.step;
                // The sign of the step tells which side of the target counts as arrived. Landing
                // exactly on it removes rounding error and lets a stopped voice reach the 0 that
                // gets it erased below.
                if (v.step > 0 ? g >= target : g <= target) {
                    g = target;
                    v.step = 0;
                    if (v.stopping) break;
                }
            }
            // Linear between neighbouring samples (the next one wraps on a loop).
            size_t a = size_t(v.pos);
            size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
            float f = float(v.pos - double(a));
            float x = (s[a] + (s[b] - s[a]) * f) * g;
            if (music) x *= duck[i];
            mono[i] += x;
            v.pos += rate;
        }
        v.gain = g;
    }
    std::erase_if(voices_, [](const Voice& v) {
        return (v.stopping && v.gain <= 0) || (!v.loop && v.pos >= double(v.clip->samples.size()));
    });
}

void Mixer::limit(float* mono, int frames) {
    const float wanted = g_listener;
    // The first block takes the listener volume directly, so a run with sound switched off does
    // not start with an audible ramp down.
    if (listener_ < 0) listener_ = wanted;
    const float listenStep = 1.0f / kRampSamples;
    const float pauseStep = (paused_ ? -1.0f : 1.0f) / kRampSamples;
    constexpr int kWindow = kLookahead + 1;
    for (int i = 0; i < frames; ++i) {
        if (listener_ != wanted)
            listener_ = listener_ < wanted ? std::min(wanted, listener_ + listenStep) : std::max(wanted, listener_ - listenStep);
        pause_ = std::clamp(pause_ + pauseStep, 0.0f, 1.0f);
        // Counts samples since the pause ramp reached 0; mix waits for more than 64 of them, by
        // when the delay line has emptied.
        pausedRun_ = pause_ > 0 ? 0 : pausedRun_ + 1;
        const float x = mono[i] * kHeadroom * listener_ * pause_;
        const uint64_t t = limPos_++;
        // The gain this sample needs, and the least of those over the window.
        const float ax = std::fabs(x);
        // A sample of 1.5 needs a gain of about 0.53 to meet the ceiling; one at or under the
        // ceiling needs none.
        const float need = ax > kCeiling ? kCeiling / ax : 1.0f;
        while (qLen_ > 0 && needQ_[(qHead_ + qLen_ - 1) % kWindow] >= need) --qLen_;
        // Older entries with an equal or larger need have just been removed, as they would leave
        // the window before this one. Needs therefore rise from the head, and the head is the
        // least.
        needQ_[(qHead_ + qLen_) % kWindow] = need;
        needAt_[(qHead_ + qLen_) % kWindow] = t;
        ++qLen_;
        // An entry stays for 65 samples. The one just added is always in the window, so the queue
        // cannot run empty here.
        while (needAt_[qHead_] + kWindow <= t) {
            qHead_ = (qHead_ + 1) % kWindow;
            --qLen_;
        }
        const float least = needQ_[qHead_];
        // Down at once, back up slowly; then the mean over the look-ahead
        // smooths the way down so it starts before the peak arrives.
        hold_ = least < hold_ ? least : hold_ + (least - hold_) * kLimitRelease;
        // This slot still holds the sample from 64 steps ago, which is read before being
        // overwritten. All 64 gains in the mean were held while that sample was in the window, and
        // none is above what it needs, so the mean is not either. This depends on the window being
        // one longer than the look-ahead.
        const int slot = int(t % kLookahead);
        heldSum_ += double(hold_) - double(held_[slot]);
        held_[slot] = hold_;
        const float gain = float(heldSum_ / kLookahead);
        const float out = delay_[slot] * gain;
        delay_[slot] = x;
        mono[i] = std::clamp(out, -1.0f, 1.0f);
        if (slot == 0 && (t & 0xFFFF) == 0) {  // no drift in the running sum
            heldSum_ = 0;
            for (float h : held_) heldSum_ += h;
        }
    }
}

void Mixer::mix(float* out, int frames) {
    scratch_.resize(size_t(frames) * 2);
    float* mono = scratch_.data();
    // Paused, once the last of the ramp down has left the look-ahead: silence, and the voices hold.
    if (paused_ && pausedRun_ > kLookahead) {
        std::fill(out, out + size_t(frames) * 2, 0.0f);
        return;
    }
    mixMono(mono, frames);
    limit(mono, frames);
    for (int i = 0; i < frames; ++i) out[i * 2] = out[i * 2 + 1] = mono[i];
    // Not reached while a pause holds, so the copy window stands still together with the voices.
    clock_ += uint64_t(frames);
}

bool Mixer::startCapture(const std::string& wavPath, std::string& error) {
    // Finishes a capture still running, so its header gets its sizes before the handle is
    // replaced.
    stopCapture();
    capture_ = std::fopen(wavPath.c_str(), "wb");
    if (!capture_) {
        error = "cannot write \"" + wavPath + "\": " + std::strerror(errno);
        return false;
    }
    captured_ = 0;
    std::fwrite("RIFF", 1, 4, capture_);
    put32(capture_, 0);  // sizes written when the capture ends
    std::fwrite("WAVEfmt ", 1, 8, capture_);
    put32(capture_, 16);
    put16(capture_, 3);  // IEEE float
    put16(capture_, 2);
    put32(capture_, kSampleRate);
    // Bytes per second: each frame is two 4-byte floats, so 44100 * 8.
    put32(capture_, kSampleRate * 8);
    put16(capture_, 8);
    put16(capture_, 32);
    std::fwrite("data", 1, 4, capture_);
    put32(capture_, 0);
    return true;
}

void Mixer::writeCapture(const float* stereo, int frames) {
    if (!capture_ || frames <= 0) return;
    std::fwrite(stereo, sizeof(float) * 2, size_t(frames), capture_);
    captured_ += uint64_t(frames);
}

void Mixer::stopCapture() {
    if (!capture_) return;
    // The header is 44 bytes and the size at offset 4 leaves out the first 8, hence the 36. One
    // block of 735 frames gives 5880 bytes at offset 40 and 5916 at offset 4. Both fields are 32
    // bits wide, so longer captures are capped at the largest value.
    const uint64_t bytes = captured_ * 8;
    std::fseek(capture_, 4, SEEK_SET);
    put32(capture_, uint32_t(std::min<uint64_t>(bytes + 36, 0xFFFFFFFFu)));
    std::fseek(capture_, 40, SEEK_SET);
    put32(capture_, uint32_t(std::min<uint64_t>(bytes, 0xFFFFFFFFu)));
    std::fclose(capture_);
    capture_ = nullptr;
}

}  // namespace mecha::audio
