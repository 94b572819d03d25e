/*
 * Turns the name of the screen on show into at most one tap request per call and keeps no state
 * itself, so it can run each frame.
 */
#include "app/BotMenus.h"

#include "app/BotFingers.h"
#include "platform/scene/Engine.h"
#include "scenes/ScenePaths.h"

namespace mecha::bot {

void walkMenus(Engine& e, Fingers& fingers, const std::string& scene, double shownFor, int level) {
    if (scene == "Splash") {
        // The launch's privacy notice: the player agrees once it shows.
        if (live(e.findPath(paths::Splash::kPrivacyNotice))) fingers.tapOnce(paths::Splash::kAgree);
    } else if (scene == "MainMenu") {
        if (live(e.findPath(paths::MainMenu::kLoadingCover))) return;
        fingers.tapOnce(paths::MainMenu::kPlay);
    } else if (scene == "InappScene") {
        fingers.tapOnce(paths::InappScene::kPlay);
    } else if (scene == "LevelManager") {
        // Level select gets no tap until it has been shown for over 0.3 seconds.
        if (shownFor > 0.3)
            fingers.tapOnce(std::string(paths::LevelManager::kLevelIcons) + "/Level" + std::to_string(level), 2);
    }
}

}  // namespace mecha::bot
