#pragma once
// Something that appears with a pop (a coin a kill drops): when it starts it
// grows from nothing past its own size and settles back, while hopping up
// `hop` metres and coming down, over `duration` seconds of game time. Its own
// local scale and position are where it ends. Once per start, with `sound`
// (an audio asset; none when empty) played as it starts: a one-shot that
// plays out even when the thing is picked up at once.
#include "platform/audio/AudioSource.h"
#include "platform/scene/Registry.h"

namespace mecha {

class PopIn final : public Component {
public:
    float duration = 0.4f;  // seconds of game time [Limit: > 0]
    float hop = 0.8f;       // metres up at the top of the hop
    float overshoot = 1.3f; // the largest size, times its own
    AssetRef<AudioKind> sound;
    float volume = 0.8f;    // [0, 1]

    void start() override;
    void update() override;
    bool popping() const { return t_ >= 0; }

    static void describe(Fields<PopIn>& f) {
        f.field("duration", &PopIn::duration)
            .field("hop", &PopIn::hop)
            .field("overshoot", &PopIn::overshoot)
            .field("sound", &PopIn::sound)
            .field("volume", &PopIn::volume);
    }

private:
    void apply(float u);
    Vec3 scale_{1, 1, 1}, pos_{};
    float t_ = -1;
};

}  // namespace mecha
