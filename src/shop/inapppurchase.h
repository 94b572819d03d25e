#pragma once
// The robot shop's screen flow: play leads on towards level select with the
// chosen robot stored, back returns to the main menu. Browsing, buying and the
// coin video come with the shop itself; until then robot 0, owned from the
// first opening, is the one that plays.
#include "platform/scene/Registry.h"

namespace mecha {

class inapppurchase final : public Component {
public:
    std::string SceneName;  // the scene Play loads

    void start() override;
    void Play();
    void back();

    static void describe(Fields<inapppurchase>& f) {
        f.field("SceneName", &inapppurchase::SceneName).action("Play", &inapppurchase::Play).action("back", &inapppurchase::back);
    }
};

}  // namespace mecha
