#pragma once
// An enemy's coin drop: after every frame's updates, a dead enemy leaves a copy
// of `bonus_thing` 0.5 m above this component's position, with its rotation,
// unless the shared drop flag `onkz` says a drop already happened. Every start
// of an Enemy_bonus clears the flag (an enemy group shown later opens it again).
#include "platform/scene/ProcessState.h"
#include "platform/scene/Registry.h"

namespace mecha {

class CharacterBase;

class Enemy_bonus final : public Component {
public:
    Template bonus_thing;
    static inline ProcessValue<bool> onkz{"Enemy_bonus.onkz", false};

    void start() override;
    void lateUpdate() override;

    static void describe(Fields<Enemy_bonus>& f) { f.field("bonus_thing", &Enemy_bonus::bonus_thing); }

private:
    CharacterBase* E_control = nullptr;  // the enemy, on this object or an ancestor
};

}  // namespace mecha
