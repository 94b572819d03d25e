#pragma once
// The level's shared values: what the world rules (enemies, story, mission
// texts, pickups) read and write of the level being played, without the level
// controller that owns them. They keep their values across scene loads; only
// the writes listed with them change them. App start: all false.
#include "platform/scene/ProcessState.h"
#include "scenes/ScenePaths.h"

namespace mecha {

struct LevelState {
    static inline ProcessValue<bool> time_run{"LevelController.time_run", false};  // the mission timer runs
    static inline ProcessValue<bool> Mission{"LevelController.Mission", false};    // the objective has been met
    static inline ProcessValue<bool> key{"LevelController.key", false};  // levels 1, 8, 15: the key or prisoner
    // Raised from the moment the level scene exists until Continue (or until the
    // scene goes): while the player reads the briefing, enemies keep to their
    // patrols and nobody is hurt.
    static inline ProcessValue<bool> briefing{"LevelController.briefing", false};
    // Raised by a story from the kill that opens it until its continue: the
    // world waits while the player reads, as behind the briefing.
    static inline ProcessValue<bool> storyOpen{"LevelController.storyOpen", false};
    // Raised by a rescue while the camera shows the cage opening: the player
    // is looking away from the fight, so the world waits for that moment too.
    static inline ProcessValue<bool> revealing{"LevelController.revealing", false};
    // Nobody fights now: the briefing or a story is being read, or the camera shows a cage opening.
    static bool truce() { return briefing.get() || storyOpen.get() || revealing.get(); }
    // The level has ended, lost or won (it ends once); cleared at level start.
    static inline ProcessValue<bool> over{"LevelController.over", false};
    // The coin flag: raised by a coin pickup (Pk_Bonus), paid 100 coins and
    // cleared by the level controller.
    static inline ProcessValue<bool> coinAdding{"Pk_Bonus.adding", false};

    static constexpr int kLevelCount = levels::kLevelCount;  // the generator's level table
};

}  // namespace mecha
