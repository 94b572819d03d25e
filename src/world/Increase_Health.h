#pragma once
// A health pack: when the hero (tag "Player") walks into its trigger, the
// shared flag `increasehealth` is raised and the pack goes at the end of the
// frame. The first character whose per-frame step runs after that takes 15
// health, not capped at its maximum (the character's own recovery brings a
// health above the maximum back down), and clears the flag.
#include "platform/scene/ProcessState.h"
#include "platform/scene/Registry.h"

namespace mecha {

class CharacterBase;

class Increase_Health final : public Component {
public:
    static inline ProcessValue<bool> increasehealth{"Increase_Health.increasehealth", false};
    static constexpr float kHealth = 15;

    void onTriggerEnter(Collider& other) override;
    // The characters' per-frame step: takes a pending pack's health.
    static void giveTo(CharacterBase& character);

    static void describe(Fields<Increase_Health>&) {}
};

}  // namespace mecha
