#pragma once
// The stamina bar of the level's interface: every frame its filled image shows
// the hero's stamina (the active object tagged "Player") over its maximum.
// Flight and sprint spend it; the bar is how the player sees what is left.
#include "platform/scene/Registry.h"

namespace mecha {

class stamina_bar final : public Component {
public:
    ObjectRef bar;  // a filled image

    void update() override;

    static void describe(Fields<stamina_bar>& f) { f.field("bar", &stamina_bar::bar); }

private:
    ObjectRef player_;
};

}  // namespace mecha
