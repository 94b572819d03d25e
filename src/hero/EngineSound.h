#pragma once
// The car form's engine: its looped sound (an AudioSource on the same object,
// started when the car appears and stopped when it folds away) revs with the
// car's speed, from an idle burble to a howl at top speed.
#include "platform/scene/Registry.h"

namespace mecha {

class EngineSound final : public Component {
public:
    float idlePitch = 0.8f, topPitch = 2.1f;    // playback speed at rest and at top speed
    float idleVolume = 0.45f, topVolume = 1.0f;
    float response = 6;                         // per second: how fast the revs follow the speed

    void update() override;

    static void describe(Fields<EngineSound>& f) {
        f.field("idlePitch", &EngineSound::idlePitch)
            .field("topPitch", &EngineSound::topPitch)
            .field("idleVolume", &EngineSound::idleVolume)
            .field("topVolume", &EngineSound::topVolume)
            .field("response", &EngineSound::response);
    }

private:
    float revs_ = 0;  // 0 at rest, 1 at top speed
};

}  // namespace mecha
