#include "platform/audio/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/ProcessState.h"

namespace mecha::audio {
namespace {
Mixer* g_current = nullptr;
std::unique_ptr<Mixer> g_fallback;
std::atomic<float> g_listener{1.0f};  // read by the audio thread
// The listener volume is the player's sound switch for the whole run.
const bool g_registered = [] {
    processstate::onReset([] { g_listener = 1.0f; });
    return true;
}();

void callback(void* user, Uint8* stream, int bytes) {
    static_cast<Mixer*>(user)->mix(reinterpret_cast<float*>(stream), bytes / int(sizeof(float) * 2));
}
}  // namespace

void setListenerVolume(float v) { g_listener = std::clamp(v, 0.0f, 1.0f); }
float listenerVolume() { return g_listener; }

std::unique_ptr<Mixer> Mixer::create(bool silent) {
    if (g_current == g_fallback.get()) g_fallback.reset();
    std::unique_ptr<Mixer> m(new Mixer());
    g_current = m.get();
    if (silent) return m;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine(std::string("audio: no sound system (") + SDL_GetError() + "), playing silently");
        return m;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = callback;
    want.userdata = m.get();
    m->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m->device_ == 0) {
        logLine(std::string("audio: no sound device (") + SDL_GetError() + "), playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (g_current == this) g_current = nullptr;
}

void Mixer::lock() const { if (device_) SDL_LockAudioDevice(device_); }
void Mixer::unlock() const { if (device_) SDL_UnlockAudioDevice(device_); }

uint32_t Mixer::play(const Clip* clip, float volume, bool loop) {
    if (!clip || clip->samples.empty()) return 0;
    lock();
    uint32_t id = nextId_++;
    voices_.push_back({id, clip, 0, volume, loop});
    unlock();
    return id;
}

void Mixer::stop(uint32_t voice) {
    lock();
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
    unlock();
}

void Mixer::stopAll() {
    lock();
    voices_.clear();
    unlock();
}

bool Mixer::playing(uint32_t voice) const {
    lock();
    bool found = std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    unlock();
    return voice != 0 && found;
}

void Mixer::setVolume(uint32_t voice, float volume) {
    lock();
    for (auto& v : voices_) if (v.id == voice) v.volume = volume;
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
    int n = int(voices_.size());
    unlock();
    return n;
}

int Mixer::voicesOf(const Clip* clip) const {
    lock();
    int n = int(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return clip && v.clip == clip; }));
    unlock();
    return n;
}

void Mixer::setSuspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    if (device_) SDL_PauseAudioDevice(device_, suspended ? 1 : 0);
}

void Mixer::pump(float seconds) {
    if (suspended_) return;
    if (device_ || seconds <= 0) return;
    pumpCarry_ += double(seconds) * kSampleRate;
    size_t frames = size_t(pumpCarry_);
    pumpCarry_ -= double(frames);
    for (auto& v : voices_) {
        const double n = double(v.clip->samples.size());
        v.pos += double(frames) * v.rate;
        if (v.loop) v.pos = std::fmod(v.pos, n);
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.pos >= double(v.clip->samples.size()); });
}

void Mixer::mix(float* out, int frames) {
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    const float master = g_listener;
    for (auto& v : voices_) {
        const auto& s = v.clip->samples;
        const float g = v.volume * master;
        const double n = double(s.size());
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= n) {
                if (!v.loop) break;
                v.pos -= n * std::floor(v.pos / n);
            }
            // Linear between neighbouring samples (the next one wraps on a loop).
            size_t a = size_t(v.pos);
            size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
            float f = float(v.pos - double(a));
            float x = (s[a] + (s[b] - s[a]) * f) * g;
            v.pos += v.rate;
            out[i * 2] += x;
            out[i * 2 + 1] += x;
        }
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.pos >= double(v.clip->samples.size()); });
}

}  // namespace mecha::audio
