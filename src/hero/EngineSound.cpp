#include "hero/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/character/CarController.h"

namespace mecha {

void EngineSound::update() {
    auto* car = object().get<CarController>();
    auto* sound = object().get<AudioSource>();
    if (!car || !sound) return;
    const float top = std::max(car->maxSpeed, 0.1f);
    const float target = std::clamp(std::fabs(car->speed()) / top, 0.0f, 1.0f);
    // Revs ease towards the speed, so a bump or a kerb does not make the pitch jump.
    revs_ += (target - revs_) * std::min(1.0f, response * engine().deltaTime());
    sound->setPitch(idlePitch + (topPitch - idlePitch) * revs_);
    // The pause stops the world almost dead (time scale near 0): the engine falls quiet with it.
    const bool paused = engine().timeScale() < 0.01f;
    sound->setVolume(paused ? 0.0f : idleVolume + (topVolume - idleVolume) * revs_);
}

}  // namespace mecha
