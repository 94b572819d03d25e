#pragma once
// Coin pickups, on the hero. A collider tagged "Bonus" entering the hero's
// contacts is removed (end of frame), the bonus picture shows, and one second
// of game time later the shared coin flag `adding` is raised; the picture goes
// 0.05 s after that. The level controller pays 100 coins for a raised flag and
// clears it: the flag is a boolean, so two pickups whose seconds end in the
// same frame pay once.
#include "platform/scene/ProcessState.h"
#include "platform/scene/Registry.h"

namespace mecha {

class Pk_Bonus final : public Component {
public:
    ObjectRef BonusImage;
    static inline ProcessValue<bool> adding{"Pk_Bonus.adding", false};

    void start() override { adding = false; }
    void onTriggerEnter(Collider& other) override;

    static void describe(Fields<Pk_Bonus>& f) { f.field("BonusImage", &Pk_Bonus::BonusImage); }

private:
    Sequence credit();
};

}  // namespace mecha
