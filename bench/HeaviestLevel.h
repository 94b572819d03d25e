#pragma once
// The level of "MainScene" with the most enemies once every hidden group is
// shown: the one the level benchmarks measure. Loads each level headless, so
// call it before making the runtime that is measured.
#include <string>

#include "app/Harness.h"
#include "level/LevelController.h"
#include "platform/character/EnemyAI.h"
#include "platform/prefs/Prefs.h"

namespace mecha::bench {

inline int heaviestLevel(int* enemiesOut = nullptr) {
    int best = 1;
    size_t most = 0;
    for (int n = 1; n <= LevelController::kLevelCount; ++n) {
        Harness h;
        prefs().setInt("CurrentLevel", n);
        if (!h.load("MainScene")) continue;
        SceneObject* content = h.find("/Levels/Level" + std::to_string(n));
        size_t enemies = content ? content->getAllInChildren<EnemyAI>(true).size() : 0;
        if (enemies > most) {
            most = enemies;
            best = n;
        }
    }
    if (enemiesOut) *enemiesOut = int(most);
    return best;
}

}  // namespace mecha::bench
