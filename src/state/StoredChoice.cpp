/*
 * Reads a stored choice afresh on each call and brings it into range, logging a line whenever the
 * stored value is replaced.
 */
#include "state/StoredChoice.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "state/PrefKeys.h"

namespace mecha {

int currentLevelInRange(int levelCount) {
    int stored = prefs().getInt(keys::CurrentLevel, keys::CurrentLevelDefaultInLevel);
    // With 10 levels, a stored 11 gives 10 and 0 gives 1; the inner max keeps clamp's bounds in
    // order if levelCount is 0.
    int level = std::clamp(stored, 1, std::max(levelCount, 1));
    if (level != stored)
        logLine("CurrentLevel " + std::to_string(stored) + " is not a level of this scene; playing level " +
                std::to_string(level));
    return level;
}

int currentRobotInRange(int robotCount) {
    int stored = prefs().getInt(keys::CurrentItemInPlay, keys::CurrentItemInPlayDefault);
    if (stored >= 0 && stored < robotCount) return stored;
    logLine("CurrentItemInPlay " + std::to_string(stored) + " is not a robot of this scene; playing robot 0");
    return 0;
}

}  // namespace mecha
