#pragma once
// Coin pickups, on the hero. A collider tagged "Bonus" entering the hero's
// contacts is removed (end of frame), the bonus picture shows, and one second
// of game time later the shared coin flag `adding` is raised; the picture goes
// 0.05 s after that. The level controller pays 100 coins for a raised flag and
// clears it: the flag is a boolean, so two pickups whose seconds end in the
// same frame pay once.
//
// The fold hides the robot one second after the car button, and a hidden
// object's sequences end: a coin taken in that second would never be paid and
// its picture would stay up. So when the robot is hidden with a credit still
// owed, the flag goes up at once and the picture goes. (Several owed at once
// raise it once, as credits whose seconds end in the same frame do.) Leaving
// the level within the second loses the credit: a component that is being
// destroyed pays nothing.
#include "level/LevelState.h"
#include "platform/scene/Registry.h"

namespace mecha {

class Pk_Bonus final : public Component {
public:
    ObjectRef BonusImage;
    static inline ProcessValue<bool>& adding = LevelState::coinAdding;  // the shared coin flag

    void start() override { adding = false; }
    void onTriggerEnter(Collider& other) override;
    void onDisable() override;

    static void describe(Fields<Pk_Bonus>& f) { f.field("BonusImage", &Pk_Bonus::BonusImage); }

private:
    Sequence credit();
    int owed_ = 0;     // pickups whose flag is not raised yet
    int showing_ = 0;  // credits whose picture is not hidden yet
};

}  // namespace mecha
