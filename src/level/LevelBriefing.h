#pragma once
// What the player is told about the level being played: its number, its
// target and its time on the instruction panel, with the key or the prisoner
// when the level has one, and the kills so far against the target on the HUD.
// In a key level the HUD's key line says what is left of the objective: find
// the key once the kills are done, or the kills once the key is taken.
// When the level is won, the mission-complete panel's stars light for how it
// went: one for the win, one for half the mission time or more left, one for
// the robot still at half its health or more.
// It only writes labels, shows the key line and colours the stars; the level
// controller and level_setting own the values.
#include <vector>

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
    std::vector<Ref<ui::Image>> Stars;  // the panel's stars, lit from the first
    Color StarLit{1, 0.78f, 0.15f, 1};
    Color StarUnlit{0.3f, 0.33f, 0.43f, 1};

    // Stars for a win with this share of the mission time left and of the
    // robot's health kept (both 0 to 1).
    static int starsFor(float timeLeft, float health) { return 1 + (timeLeft >= 0.5f) + (health >= 0.5f); }

    static constexpr const char* kFindTheKeyText = "找到钥匙！";
    static constexpr const char* kKeyTakenText = "已获得钥匙";

    void update() override;
    // The kills, after every frame's updates: a kill shows in its own frame.
    void lateUpdate() override;

    static void describe(Fields<LevelBriefing>& f) {
        f.field("LevelLabel", &LevelBriefing::LevelLabel)
            .field("TargetLabel", &LevelBriefing::TargetLabel)
            .field("TimeLabel", &LevelBriefing::TimeLabel)
            .field("KillLabel", &LevelBriefing::KillLabel)
            .field("KeyHint", &LevelBriefing::KeyHint)
            .field("KeyHintLabel", &LevelBriefing::KeyHintLabel)
            .field("Stars", &LevelBriefing::Stars)
            .field("StarLit", &LevelBriefing::StarLit)
            .field("StarUnlit", &LevelBriefing::StarUnlit);
    }

private:
    void showKeyHint(int kills, int target);
    void lightStars();

    bool briefed_ = false;
    bool keyLevel_ = false;
    bool starsLit_ = false;
    float missionTime_ = 0;  // the level's whole mission time
    Ref<LevelController> controller_;
    int shownKills_ = -1, shownTarget_ = -1;
};

}  // namespace mecha
