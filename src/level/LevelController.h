#pragma once
// The level scene's controller. "MainScene" holds every level, every robot and
// the whole in-level interface; this component turns it into one playable
// level: at start it shows the chosen robot and the current level's content
// behind the instruction panel; after every frame's updates it keeps the
// health bar and the timer current, pays picked-up coins, counts the mission
// time down and tests the level's objective; it runs the two endings (the
// death sequence `dead`, the mission-complete sequence `MC`) and carries the
// operations of the level's buttons.
//
// The rest of the level meets it only through shared statics: its own
// `time_run`, `Mission`, `key` and coin flag (level/LevelState.h), the kill
// tally (EnemyKillTally) and the level settings (level_setting). They keep
// their values across scene loads; only the writes listed with them change them.
//
// Stored choices outside the lists: see state/StoredChoice.h.
#include <string>
#include <vector>

#include "level/LevelState.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Event.h"
#include "platform/scene/ProcessState.h"
#include "platform/ui/Widgets.h"

namespace mecha {

class Animator;
class HeroController;

// The level shared values (LevelState) are the controller's own: it is the one
// that resets them, so they read as LevelController::time_run and so on.
class LevelController final : public Component, public LevelState {
public:
    // Scene settings.
    std::vector<ObjectRef> Players;          // the robots, in the shop's order
    std::vector<ObjectRef> Players_profile;  // one interface entry per robot, same order
    ObjectRef MinMap;
    std::vector<ObjectRef> level;            // level content objects, index = level number - 1
    ObjectRef canvas_failed;
    ObjectRef canvas_MC;
    ObjectRef canvas_Pause;
    Ref<ui::Text> Score;        // coin balance
    Ref<ui::Text> Score_Gain;   // coins earned, on the mission-complete panel
    Ref<ui::Text> Score_failed; // the kill score (the run's enemy_kill), on the failed panel
    Ref<ui::Text> Timer;
    ObjectRef Instruction_Pannel;
    ObjectRef mobile_control;
    ObjectRef pause_bttn;
    ObjectRef car_btn;
    ObjectRef particles;
    Ref<AudioSource> win_sound;
    Ref<AudioSource> fail_sound;
    ObjectRef S_Wheel;   // has an Image
    ObjectRef car_Race;
    ObjectRef car_Brake;
    ObjectRef robot_btn;
    Ref<ui::Image> hlth_Bar;
    Ref<ui::Image> hlth_Bar_B;
    Ref<ui::Image> hlth_Heart;     // the heart beside the bar: it comes and goes with it
    Ref<ui::Text> Failed_Reason;   // on the failed panel: the time ran out or the robot fell
    Ref<AudioSource> bns_snd;
    std::string StorePage;  // the game's store page, opened by Rate_now

    // Set at start.
    bool failed = false;
    bool won = false;  // the objective was met: the level ends won, once
    ObjectRef player22;          // the object tagged "Player"
    Ref<Animator> anim;          // its animation controller
    ObjectRef background_sound;  // the object tagged "sound11"
    ObjectRef currentPlayer;
    Ref<HeroController> currentController;

    // What the failed panel says about why.
    static constexpr const char* kTimeUpText = "时间到！";
    static constexpr const char* kDestroyedText = "机器人被击毁！";

    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

    // Buttons.
    void Continue();
    void pause();
    void resume();
    void Restart();
    void home();
    void exit();
    void Rate_now();
    void Next_Level();

    void OnCharacterDead(SceneObject& dead);
    Sequence dead(float wait);
    Sequence MC();
    void mission_complete();

    static std::string convertToHHMMSS(float seconds);
    static std::string doubleDigitFormat(uint32_t n);

    // The objective checks, one per level as the scene's list names them; the
    // frame's check dispatches through objective(), whose row of the levels'
    // table says what the level waits for.
    void Level1() { objective(1); }
    void Level2() { objective(2); }
    void Level3() { objective(3); }
    void Level4() { objective(4); }
    void Level5() { objective(5); }
    void Level6() { objective(6); }
    void Level7() { objective(7); }
    void Level8() { objective(8); }
    void Level9() { objective(9); }
    void Level10() { objective(10); }
    void Level11() { objective(11); }
    void Level12() { objective(12); }
    void Level13() { objective(13); }
    void Level14() { objective(14); }
    void Level15() { objective(15); }
    void Level16() { objective(16); }
    void Level17() { objective(17); }
    void Level18() { objective(18); }
    void Level19() { objective(19); }
    void Level20() { objective(20); }

    // The level being played (stored "CurrentLevel" brought into 1..kLevelCount).
    int currentLevel() const { return level_; }

    static void describe(Fields<LevelController>& f) {
        f.field("Players", &LevelController::Players)
            .field("Players_profile", &LevelController::Players_profile)
            .field("MinMap", &LevelController::MinMap)
            .field("level", &LevelController::level)
            .field("canvas_failed", &LevelController::canvas_failed)
            .field("canvas_MC", &LevelController::canvas_MC)
            .field("canvas_Pause", &LevelController::canvas_Pause)
            .field("Score", &LevelController::Score)
            .field("Score_Gain", &LevelController::Score_Gain)
            .field("Score_failed", &LevelController::Score_failed)
            .field("Timer", &LevelController::Timer)
            .field("Instruction_Pannel", &LevelController::Instruction_Pannel)
            .field("mobile_control", &LevelController::mobile_control)
            .field("pause_bttn", &LevelController::pause_bttn)
            .field("car_btn", &LevelController::car_btn)
            .field("particles", &LevelController::particles)
            .field("win_sound", &LevelController::win_sound)
            .field("fail_sound", &LevelController::fail_sound)
            .field("S_Wheel", &LevelController::S_Wheel)
            .field("car_Race", &LevelController::car_Race)
            .field("car_Brake", &LevelController::car_Brake)
            .field("robot_btn", &LevelController::robot_btn)
            .field("hlth_Bar", &LevelController::hlth_Bar)
            .field("hlth_Bar_B", &LevelController::hlth_Bar_B)
            .field("hlth_Heart", &LevelController::hlth_Heart)
            .field("Failed_Reason", &LevelController::Failed_Reason)
            .field("bns_snd", &LevelController::bns_snd)
            .field("StorePage", &LevelController::StorePage)
            .action("Continue", &LevelController::Continue)
            .action("pause", &LevelController::pause)
            .action("resume", &LevelController::resume)
            .action("Restart", &LevelController::Restart)
            .action("home", &LevelController::home)
            .action("exit", &LevelController::exit)
            .action("Rate_now", &LevelController::Rate_now)
            .action("Next_Level", &LevelController::Next_Level);
    }

private:
    // Level n's objective: its kill target, and the key where its row needs one.
    void objective(int n);
    void check(bool needsKey);
    void awardKills();
    void pay(int coins);  // into the store, and the HUD's coin count with it
    void hideLevelContent();
    static void setJoysticks(bool on);
    static void setImage(ObjectRef o, bool on);
    void setHealthBar(bool on);
    void setFailedReason(const char* text);

    int level_ = 1;
    Subscription onDeath_;
};

}  // namespace mecha
