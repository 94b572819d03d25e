#pragma once
// Types the current level's mission statement when its panel starts: the
// entry of `missionStatements` at "CurrentLevel" - 1, one 16-bit text unit
// every `letterPause` game seconds with a tick, appended to the first text
// label on this object or under it. The stored level is read as the level
// controller reads it (1 to the last level, currentLevelInRange); a list
// shorter than that level types nothing and says so in the log.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/ui/Widgets.h"

namespace mecha {

class MissonStatements final : public Component {
public:
    int currentLevel = 1;
    std::vector<std::string> missionStatements;  // entry 0 is level 1
    float letterPause = 0.1f;                    // game seconds between two characters
    Ref<ui::Text> textcomp;                      // set at start
    Ref<AudioSource> tik;

    void start() override;

    static void describe(Fields<MissonStatements>& f) {
        f.field("missionStatements", &MissonStatements::missionStatements)
            .field("letterPause", &MissonStatements::letterPause)
            .field("tik", &MissonStatements::tik);
    }
};

}  // namespace mecha
