#pragma once
// The level scene's way in and out: it shows the level being played and leads
// home, to a restart, to the next level, to the store page or out of the app.
// Timer, death, pause and coin awards come with the level itself.
#include "platform/ui/Widgets.h"

namespace mecha {

class LevelController final : public Component {
public:
    Ref<ui::Text> LevelLabel;  // shows "第 N 关"
    ObjectRef canvas_MC;       // the mission-complete panel
    std::string StorePage;     // setting: the game's store page, opened by Rate_now

    void start() override;
    void home();
    void Restart();
    void Next_Level();
    void Rate_now();
    void exit();
    void mission_complete();

    static void describe(Fields<LevelController>& f) {
        f.field("LevelLabel", &LevelController::LevelLabel)
            .field("canvas_MC", &LevelController::canvas_MC)
            .field("StorePage", &LevelController::StorePage)
            .action("home", &LevelController::home)
            .action("Restart", &LevelController::Restart)
            .action("Next_Level", &LevelController::Next_Level)
            .action("Rate_now", &LevelController::Rate_now)
            .action("exit", &LevelController::exit)
            .action("mission_complete", &LevelController::mission_complete);
    }
};

}  // namespace mecha
