#pragma once
// The game's enemy: the character package's patrolling AI, with the game's
// rules added to the character's own steps:
//   - per physics step, in the health check: the first step that finds health
//     at 0 or below marks the enemy dead and counts it once on the kill tally;
//   - per frame: a health pack's pending 15 health (Increase_Health) goes to
//     the first character that updates;
//   - while the level's briefing or a story is being read
//     (LevelState::truce) it keeps to its patrol: nobody is hurt while the
//     player reads.
#include "platform/character/EnemyAI.h"

namespace mecha {

class EnemyCharacter final : public EnemyAI {
public:
    static void describe(Fields<EnemyCharacter>& f) {
        // The same fields as the package's enemy: scenes set them by the same names.
        EnemyAI::describe(f);
    }

    // A blow that empties the health counts the kill at once, not at the
    // next physics step: the HUD shows it in the frame of the blow.
    void takeDamage(float amount, SceneObject* source = nullptr) override;

protected:
    void healthCheck() override;
    void step(float dt) override;
    bool mayEngage() const override;
};

}  // namespace mecha
