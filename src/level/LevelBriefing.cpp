#include "level/LevelBriefing.h"

#include "level/LevelController.h"
#include "level/Objectives.h"
#include "level/level_setting.h"
#include "platform/character/HeroController.h"
#include "level/EnemyKillTally.h"

namespace mecha {

void LevelBriefing::update() {
    // The first update comes after every start of the scene's first frame:
    // the level's own level_setting has published its target and time by then.
    if (!briefed_) {
        briefed_ = true;
        auto* controller = engine().findObjectOfType<LevelController>();
        if (controller) controller_ = Ref<LevelController>(controller->object().ref(), controller);
        const int n = controller ? controller->currentLevel() : 1;
        if (auto* t = LevelLabel.get()) t->text = "第 " + std::to_string(n) + " 关";
        std::string target = "消灭 " + std::to_string(level_setting::enemies_count.get()) + " 名敌人";
        if (controller && size_t(n - 1) < controller->level.size())
            if (SceneObject* content = controller->level[size_t(n - 1)].get()) {
                keyLevel_ = content->getInChildren<key_check>() != nullptr;
                if (keyLevel_) target += "，找到钥匙";
                if (content->getInChildren<door_check>()) target += "，解救人质";
            }
        if (auto* t = TargetLabel.get()) t->text = target;
        missionTime_ = level_setting::missiontime;
        if (auto* t = TimeLabel.get())
            t->text = "任务时间 " + LevelController::convertToHHMMSS(level_setting::missiontime);
    }
    // This level's kills (the objective's own count goes back to 0 when it is met).
    const int kills = EnemyKillTally::NOE, target = level_setting::enemies_count;
    if (keyLevel_) showKeyHint(kills, target);
    if (LevelController::Mission && !starsLit_) lightStars();
}

void LevelBriefing::lateUpdate() {
    if (!briefed_) return;
    const int kills = EnemyKillTally::NOE, target = level_setting::enemies_count;
    if (kills == shownKills_ && target == shownTarget_) return;
    shownKills_ = kills;
    shownTarget_ = target;
    if (auto* t = KillLabel.get()) t->text = std::to_string(kills) + " / " + std::to_string(target);
}

void LevelBriefing::showKeyHint(int kills, int target) {
    // Half the objective done is when players lose their way: the kills
    // counted, the key still lying somewhere behind them (or the other way
    // round). Once the level is won or lost there is nothing left to say.
    const LevelController* controller = controller_.get();
    const bool over = LevelController::Mission || (controller && controller->failed);
    const bool killsDone = kills >= target;
    const char* say = over || killsDone == LevelController::key ? nullptr
                      : killsDone                              ? kFindTheKeyText
                                                               : kKeyTakenText;
    SceneObject* hint = KeyHint.get();
    if (!hint) return;
    if (say)
        if (auto* label = KeyHintLabel.get()) label->text = say;
    if (hint->activeSelf() != (say != nullptr)) hint->setActive(say != nullptr);
}

void LevelBriefing::lightStars() {
    // Judged in the frame after the win: the time and health it was won with.
    starsLit_ = true;
    float health = 1;
    if (const LevelController* controller = controller_.get())
        if (const HeroController* hero = controller->currentController.get())
            health = hero->maxHealth > 0 ? hero->health / hero->maxHealth : 1;
    const float timeLeft = missionTime_ > 0 ? level_setting::missiontime / missionTime_ : 1;
    const int lit = starsFor(timeLeft, health);
    for (size_t i = 0; i < Stars.size(); ++i)
        if (auto* star = Stars[i].get()) star->color = int(i) < lit ? StarLit : StarUnlit;
}

}  // namespace mecha
