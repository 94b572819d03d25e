#include "level/level_setting.h"

#include "platform/scene/ProcessState.h"

namespace mecha {

int level_setting::enemies_count = 0;
float level_setting::missiontime = 0;

namespace {
const bool g_registered = [] {
    processstate::onReset([] {
        level_setting::enemies_count = 0;
        level_setting::missiontime = 0;
    });
    return true;
}();
}  // namespace

void level_setting::start() {
    SceneObject* hero = engine().findWithTag("Player");
    Player = hero ? hero->ref() : ObjectRef{};
    if (hero) {
        if (SceneObject* at = Position.get()) {
            hero->setPosition(at->position());
            hero->setRotation(at->rotation());
        }
    }
    enemies_count = enemies;
    missiontime = mission_time;
}

void level_setting::update() {
    if (!Player.get())
        if (SceneObject* hero = engine().findWithTag("Player")) Player = hero->ref();
}

}  // namespace mecha
