#pragma once
// A robot's stats, on the root of its body template (assets/prefabs/robots):
// the shop shows them as its stat bars, and in the level the robot's hero
// controller takes them over when the robot is first switched on.
//
// Units: health in hit points (also the robot's maximum: the level's health
// bar is full at it), damage in hit points per melee blow, sprint in m/s.
#include "platform/scene/Registry.h"

namespace mecha {

class RobotStats final : public Component {
public:
    float health = 100;
    float damage = 25;
    float sprint = 8;

    // Gives the stats to the hero controller on this object or an ancestor, if any.
    void awake() override;

    static void describe(Fields<RobotStats>& f) {
        f.field("health", &RobotStats::health).field("damage", &RobotStats::damage).field("sprint", &RobotStats::sprint);
    }
};

}  // namespace mecha
