#include "level/LevelBriefing.h"

#include "level/LevelController.h"
#include "level/Objectives.h"
#include "level/level_setting.h"
#include "world/EnemyKillTally.h"

namespace mecha {

void LevelBriefing::update() {
    // The first update comes after every start of the scene's first frame:
    // the level's own level_setting has published its target and time by then.
    if (!briefed_) {
        briefed_ = true;
        auto* controller = engine().findObjectOfType<LevelController>();
        const int n = controller ? controller->currentLevel() : 1;
        if (auto* t = LevelLabel.get()) t->text = "第 " + std::to_string(n) + " 关";
        std::string target = "消灭 " + std::to_string(level_setting::enemies_count.get()) + " 名敌人";
        if (controller && size_t(n - 1) < controller->level.size())
            if (SceneObject* content = controller->level[size_t(n - 1)].get()) {
                if (content->getInChildren<key_check>()) target += "，找到钥匙";
                if (content->getInChildren<door_check>()) target += "，解救人质";
            }
        if (auto* t = TargetLabel.get()) t->text = target;
        if (auto* t = TimeLabel.get())
            t->text = "任务时间 " + LevelController::convertToHHMMSS(level_setting::missiontime);
    }
    // This level's kills (the objective's own count goes back to 0 when it is met).
    const int kills = EnemyKillTally::NOE, target = level_setting::enemies_count;
    if (kills == shownKills_ && target == shownTarget_) return;
    shownKills_ = kills;
    shownTarget_ = target;
    if (auto* t = KillLabel.get()) t->text = std::to_string(kills) + " / " + std::to_string(target);
}

}  // namespace mecha
