/*
 * Stops the tagged sources that are playing at level start and plays just those again on teardown,
 * so music that was already quiet stays quiet.
 */
#include "level/LevelMusic.h"

#include "platform/audio/AudioSource.h"

namespace mecha {

void LevelMusic::start() {
    for (SceneObject* o : engine().findAllWithTag(menuMusicTag)) {
        // This component's own object may carry the tag too.
        if (o == &object()) continue;
        auto* source = o->get<AudioSource>();
        if (!source || !source->isPlaying()) continue;
        source->stop();
        stopped_.push_back(o->ref());
    }
}

void LevelMusic::onDestroy() {
    for (ObjectRef ref : stopped_)
        if (SceneObject* o = ref.get(); o && !o->destroying())
            if (auto* source = o->get<AudioSource>()) source->play();
    stopped_.clear();
}

}  // namespace mecha
