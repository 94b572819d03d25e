#pragma once
// The game's hero: the character package's third-person controller with the
// game's own per-frame rule added: a health pack's pending 15 health
// (Increase_Health) goes to the first character that updates. The level scene
// starts the hero before its enemies, so in practice the hero takes it.
// Flight and the other abilities extend this class.
#include "platform/character/HeroController.h"

namespace mecha {

class HeroCharacter : public HeroController {
public:
    static void describe(Fields<HeroCharacter>& f) { HeroController::describe(f); }

protected:
    void step(float dt) override;
};

}  // namespace mecha
