#pragma once
// What the player is told about the level being played: its number, its
// target and its time on the instruction panel, with the key or the prisoner
// when the level has one, and the kills so far against the target on the HUD.
// In a key level the HUD's key line says what is left of the objective: find
// the key once the kills are done, or the kills once the key is taken.
// It only writes labels and shows the key line; the level controller and
// level_setting own the values.
#include "platform/ui/Widgets.h"

namespace mecha {

class LevelController;

class LevelBriefing final : public Component {
public:
    Ref<ui::Text> LevelLabel;   // "第 3 关"
    Ref<ui::Text> TargetLabel;  // "消灭 4 名敌人"
    Ref<ui::Text> TimeLabel;    // "任务时间 03:10"
    Ref<ui::Text> KillLabel;    // "2 / 4", every frame
    ObjectRef KeyHint;          // the key line, shown only while it has something to say
    Ref<ui::Text> KeyHintLabel;

    static constexpr const char* kFindTheKeyText = "找到钥匙！";
    static constexpr const char* kKeyTakenText = "已获得钥匙";

    void update() override;

    static void describe(Fields<LevelBriefing>& f) {
        f.field("LevelLabel", &LevelBriefing::LevelLabel)
            .field("TargetLabel", &LevelBriefing::TargetLabel)
            .field("TimeLabel", &LevelBriefing::TimeLabel)
            .field("KillLabel", &LevelBriefing::KillLabel)
            .field("KeyHint", &LevelBriefing::KeyHint)
            .field("KeyHintLabel", &LevelBriefing::KeyHintLabel);
    }

private:
    void showKeyHint(int kills, int target);

    bool briefed_ = false;
    bool keyLevel_ = false;
    Ref<LevelController> controller_;
    int shownKills_ = -1, shownTarget_ = -1;
};

}  // namespace mecha
