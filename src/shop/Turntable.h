#pragma once
// Turns its object about its own up axis at a steady rate, in game time: the
// shop's stage, so the robot on display shows every side.
#include "platform/scene/Registry.h"

namespace mecha {

class Turntable final : public Component {
public:
    float degreesPerSecond = 30;  // positive turns counter-clockwise seen from above

    void update() override;
    static void describe(Fields<Turntable>& f) { f.field("degreesPerSecond", &Turntable::degreesPerSecond); }
};

}  // namespace mecha
