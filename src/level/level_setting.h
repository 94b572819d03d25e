#pragma once
// One per level content object: at start it puts the hero (tag "Player") on
// the level's start point and publishes the level's kill target and mission
// time to the shared statics the level controller reads. The statics keep the
// previous level's values until a level_setting starts (0 at app start).
//
// Units: mission_time and missiontime in game seconds.
#include "platform/scene/ProcessState.h"
#include "platform/scene/Registry.h"

namespace mecha {

class level_setting final : public Component {
public:
    int enemies = 0;
    ObjectRef Player;
    ObjectRef Position;
    float mission_time = 0;

    static inline ProcessValue<int> enemies_count{"level_setting.enemies_count", 0};
    // Counted down by the level controller.
    static inline ProcessValue<float> missiontime{"level_setting.missiontime", 0.0f};

    void start() override;
    void update() override;

    static void describe(Fields<level_setting>& f) {
        f.field("enemies", &level_setting::enemies)
            .field("Position", &level_setting::Position)
            .field("mission_time", &level_setting::mission_time);
    }
};

}  // namespace mecha
