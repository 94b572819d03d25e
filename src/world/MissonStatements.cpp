/*
 * Picks the statement for the stored level, finds the label to write on and hands both to a typing
 * sequence.
 */
#include "world/MissonStatements.h"

#include "platform/log/Log.h"
#include "level/LevelState.h"
#include "state/StoredChoice.h"
#include "platform/scene/SceneObject.h"
#include "world/Typewriter.h"

namespace mecha {

void MissonStatements::start() {
    // The level the controller plays: a stored value past the last level reads as the last.
    currentLevel = currentLevelInRange(LevelState::kLevelCount);
    ui::Text* label = object().get<ui::Text>();
    if (!label) label = object().getInChildren<ui::Text>(true);
    textcomp = label ? Ref<ui::Text>(label->object().ref(), label) : Ref<ui::Text>{};
    // The level was clamped to the game's level count, not to this list's size, so level 5 with 4
    // statements ends here. Passing also keeps the index below from wrapping under zero.
    if (currentLevel < 1 || size_t(currentLevel) > missionStatements.size()) {
        logLine(object().path() + ": MissonStatements has no statement for level " + std::to_string(currentLevel) +
                " (it holds " + std::to_string(missionStatements.size()) + ")");
        return;
    }
    startSequence(typewrite(textcomp, toTextUnits(missionStatements[size_t(currentLevel - 1)]), letterPause, tik));
}

}  // namespace mecha
