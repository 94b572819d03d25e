#pragma once
// Level select: one icon per level; a level can be chosen when it is completed
// or follows the highest completed level. Entry k of MadIcons is the icon of
// level k + 1; an icon's child at index 1 is its lock overlay, visible when the
// scene loads, and a level counts as locked while that overlay is active.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Registry.h"

namespace mecha {

class LevelManager final : public Component {
public:
    int TotalNumberOfLevels = 0;  // replaced at start by the number of icons
    std::string SceneToNavigate;
    std::vector<ObjectRef> MadIcons;
    int NextLevel = 0;  // where the unlock pass starts; afterwards the newest open level
    Ref<AudioSource> Click;
    Ref<AudioSource> Denied;  // a tap on a locked level: the lock shakes with this sound

    void start() override;
    void MadClick(int level);
    void Reset();
    void Back();
    // Marks the level being played as completed (the level scene calls this on a win).
    static void LevelCompleted();

    bool locked(int level) const;

    static void describe(Fields<LevelManager>& f) {
        f.field("TotalNumberOfLevels", &LevelManager::TotalNumberOfLevels)
            .field("SceneToNavigate", &LevelManager::SceneToNavigate)
            .field("MadIcons", &LevelManager::MadIcons)
            .field("NextLevel", &LevelManager::NextLevel)
            .field("Click", &LevelManager::Click)
            .field("Denied", &LevelManager::Denied)
            .action("MadClick", &LevelManager::MadClick)
            .action("Reset", &LevelManager::Reset)
            .action("Back", &LevelManager::Back);
    }

private:
    void unlockPass();
    Sequence navigate();
};

// Two further buttons: a full reset and a next-level shortcut. The full reset
// loses coins, robots and every level for good, so ResetLevel only asks (it
// shows ClearConfirm); the dialog's yes, ConfirmResetLevel, wipes the store.
class LevelManagerFunctions final : public Component {
public:
    ObjectRef ClearConfirm;  // the question before the full reset

    void ResetLevel();
    void ConfirmResetLevel();
    void NextLevelOpen();

    static void describe(Fields<LevelManagerFunctions>& f) {
        f.field("ClearConfirm", &LevelManagerFunctions::ClearConfirm)
            .action("ResetLevel", &LevelManagerFunctions::ResetLevel)
            .action("ConfirmResetLevel", &LevelManagerFunctions::ConfirmResetLevel)
            .action("NextLevelOpen", &LevelManagerFunctions::NextLevelOpen);
    }
};

}  // namespace mecha
