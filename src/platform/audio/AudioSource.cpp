/*
 * Ties one main voice in the current mixer to the component, remembered by id, with 0 meaning
 * none. Enabling with playOnAwake only sets a pending mark; update turns it into a play once the
 * clip is ready, and both play and stop clear it. Volume and pitch set without a voice stay in the
 * fields for the next play.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/log/Log.h"

namespace mecha {

void AudioSource::play() {
    stop();
    pending_ = false;
    const audio::Clip* c = audio::findClip(clip.name);
    if (!c) {
        if (clip) logError(object().path() + ": no sound named \"" + clip.name + "\"");
        return;
    }
    voice_ = audio::Mixer::current().play(c, volume, loop);
    // A new voice starts at rate 1, so only a different pitch has to be sent.
    if (pitch != 1) audio::Mixer::current().setRate(voice_, pitch);
    ++plays_;
}

void AudioSource::stop() {
    pending_ = false;
    if (voice_) audio::Mixer::current().stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const { return pending_ || (voice_ && audio::Mixer::current().playing(voice_)); }

double AudioSource::time() const { return voice_ ? audio::Mixer::current().position(voice_) : 0; }

void AudioSource::setVolume(float v) {
    volume = v;
    if (voice_) audio::Mixer::current().setVolume(voice_, v);
}

void AudioSource::setPitch(float p) {
    pitch = p;
    if (voice_) audio::Mixer::current().setRate(voice_, p);
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    audio::Mixer::current().play(audio::findClip(clipName), volume * volumeScale, false);
}

void AudioSource::onEnable() {
    if (playOnAwake && !isPlaying()) pending_ = true;
}

void AudioSource::update() {
    if (pending_ && audio::clipReady(clip.name)) play();
}

}  // namespace mecha
