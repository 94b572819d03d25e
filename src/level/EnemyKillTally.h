#pragma once
// The enemy kill tally: three process-wide counters that every enemy raises at
// the moment it dies, once (EnemyCharacter's health check).
//   kill        the objective's and the story's count; reset by the level controller
//   enemy_kill  100 per kill over the whole run; never reset
//   NOE         kills of this level, paid 100 coins each at the level's end
// App-start values are 0; scene loads do not reset them.
#include "platform/scene/ProcessState.h"

namespace mecha {

struct EnemyKillTally {
    static inline ProcessValue<int> kill{"EnemyKillTally.kill", 0};
    static inline ProcessValue<int> enemy_kill{"EnemyKillTally.enemy_kill", 0};
    static inline ProcessValue<int> NOE{"EnemyKillTally.NOE", 0};
    static void count() {
        ++kill;
        enemy_kill += 100;
        ++NOE;
    }
};

}  // namespace mecha
