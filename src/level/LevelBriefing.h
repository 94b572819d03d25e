#pragma once
// What the player is told about the level being played: its number, its
// target and its time on the instruction panel, with the key or the prisoner
// when the level has one, and the kills so far against the target on the HUD.
// It only writes labels; the level controller and level_setting own the values.
#include "platform/ui/Widgets.h"

namespace mecha {

class LevelBriefing final : public Component {
public:
    Ref<ui::Text> LevelLabel;   // "第 3 关"
    Ref<ui::Text> TargetLabel;  // "消灭 4 名敌人"
    Ref<ui::Text> TimeLabel;    // "任务时间 03:10"
    Ref<ui::Text> KillLabel;    // "2 / 4", every frame

    void update() override;

    static void describe(Fields<LevelBriefing>& f) {
        f.field("LevelLabel", &LevelBriefing::LevelLabel)
            .field("TargetLabel", &LevelBriefing::TargetLabel)
            .field("TimeLabel", &LevelBriefing::TimeLabel)
            .field("KillLabel", &LevelBriefing::KillLabel);
    }

private:
    bool briefed_ = false;
    int shownKills_ = -1, shownTarget_ = -1;
};

}  // namespace mecha
