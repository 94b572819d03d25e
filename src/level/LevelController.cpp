#include "level/LevelController.h"

#include "platform/native/Links.h"
#include "platform/prefs/Prefs.h"
#include "publisher/ADSS.h"
#include "state/PrefKeys.h"
#include "state/levelselect/LevelManager.h"

namespace mecha {

void LevelController::start() {
    int level = prefs().getInt(keys::CurrentLevel, keys::CurrentLevelDefaultInLevel);
    if (auto* t = LevelLabel.get()) t->text = "第 " + std::to_string(level) + " 关";
}

void LevelController::home() {
    ADSS::Ins().ShowCustomAd();
    engine().setTimeScale(1);
    engine().loadScene("MainMenu");
}

void LevelController::Restart() {
    ADSS::Ins().ShowCustomAd();
    engine().setTimeScale(1);
    engine().loadScene("Loading");
}

void LevelController::Next_Level() {
    ADSS::Ins().ShowCustomAd();
    engine().loadScene("Loading_Levels");
}

void LevelController::Rate_now() {
    openLink(StorePage);
    engine().loadScene("Loading_mm");
}

void LevelController::exit() {
    engine().setTimeScale(1);
    engine().quit();
}

void LevelController::mission_complete() {
    ADSS::Ins().ShowCustomAd();
    LevelManager::LevelCompleted();
    if (SceneObject* panel = canvas_MC.get()) panel->setActive(true);
}

}  // namespace mecha
