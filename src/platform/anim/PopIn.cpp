#include "platform/anim/PopIn.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/scene/Engine.h"

namespace mecha {

void PopIn::start() {
    scale_ = object().localScale();
    pos_ = object().localPosition();
    t_ = 0;
    apply(0);
    if (sound) audio::Mixer::current().play(audio::findClip(sound.name), volume, false);
}

void PopIn::update() {
    if (t_ < 0) return;
    t_ += engine().deltaTime();
    float u = duration > 0 ? t_ / duration : 1;
    if (u >= 1) {
        apply(1);
        t_ = -1;
        return;
    }
    apply(u);
}

void PopIn::apply(float u) {
    // Size: up to `overshoot` at 60% of the way, then back to 1 (a smooth
    // rise and a smooth settle); height: one parabola.
    float size = u < 0.6f ? overshoot * std::sin(u / 0.6f * 1.5707963f)
                          : 1 + (overshoot - 1) * 0.5f * (1 + std::cos((u - 0.6f) / 0.4f * 3.14159265f));
    if (u >= 1) size = 1;
    object().setLocalScale(scale_ * std::max(size, 0.001f));
    object().setLocalPosition(pos_ + Vec3{0, hop * 4 * u * (1 - u), 0});
}

}  // namespace mecha
