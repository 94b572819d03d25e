#pragma once
// A sound on an object: the clip (an "audio" asset), its volume, whether it
// loops and whether it starts by itself. Disabling or destroying the object
// stops it. Buttons bind to Play and Stop. Main thread only.
//
// A source that starts by itself is heard from its first update, not from
// the moment its object appears: a scene whose start() stops it (the level
// holds its music back until the player is ready) then plays nothing at all,
// rather than a frame of it cut short.
#include <cstdint>

#include "platform/scene/Registry.h"

namespace mecha {

struct AudioKind { static constexpr const char* kind = "audio"; };

class AudioSource final : public Component {
public:
    AssetRef<AudioKind> clip;
    float volume = 1;  // [0, 1]
    float pitch = 1;   // playback speed: 2 is an octave up
    bool loop = false;
    bool playOnAwake = false;

    void play();
    void stop();
    bool isPlaying() const;
    // Seconds into the clip (0 when not playing). A track played again goes on where it stopped.
    double time() const;
    // Times play() has started the clip since the source was made (tests count ticks with it).
    uint32_t playCount() const { return plays_; }
    void setVolume(float v);
    void setPitch(float p);
    // Plays another clip once, over whatever this source is playing.
    void playOneShot(const std::string& clipName, float volumeScale = 1);

    void onEnable() override;
    void update() override;
    void onDisable() override { stop(); }
    void onDestroy() override { stop(); }

    static void describe(Fields<AudioSource>& f) {
        f.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume)
            .field("pitch", &AudioSource::pitch)
            .field("loop", &AudioSource::loop)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .action("Play", &AudioSource::play)
            .action("Stop", &AudioSource::stop);
    }

private:
    uint32_t voice_ = 0;
    uint32_t plays_ = 0;
    bool pending_ = false;  // started by itself, heard from the next update
};

}  // namespace mecha
