/*
 * Places the hero and publishes the level's target and time once, at start.
 */
#include "level/level_setting.h"


namespace mecha {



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
    // Looks the hero up again while the reference is empty, without moving it to Position.
    if (!Player.get())
        if (SceneObject* hero = engine().findWithTag("Player")) Player = hero->ref();
}

}  // namespace mecha
