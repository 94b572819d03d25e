#pragma once
// The screens around the shop show the robot the player chose
// ("CurrentItemInPlay") and its car form, not a stand-in: of the parallel
// lists, the chosen entry is shown and the others hidden as the scene opens.
// An index outside the lists shows robot 0, as the level plays it.
#include <vector>

#include "platform/scene/ObjectRef.h"
#include "platform/scene/Registry.h"

namespace mecha {

class ChosenRobot final : public Component {
public:
    std::vector<ObjectRef> robots;  // one per robot, in the shop's order
    std::vector<ObjectRef> cars;    // each robot's car form

    void awake() override;
    static void describe(Fields<ChosenRobot>& f) {
        f.field("robots", &ChosenRobot::robots).field("cars", &ChosenRobot::cars);
    }
};

}  // namespace mecha
