#pragma once
// Objects that must exist once per run (the music, the advert bridge's host
// object): a copy that arrives with a newly loaded scene removes itself when an
// object of the same tag already exists, so the older, kept-alive one stays.
#include "platform/scene/Engine.h"

namespace mecha {

// Removes its object at creation when another object bears the same tag.
void removeIfDuplicateTag(Component& c);

class Dontdestroyonload_sound final : public Component {
public:
    void awake() override { removeIfDuplicateTag(*this); }
    void start() override { engine().dontDestroyOnLoad(&object()); }
};

// The same duplicate rule, without surviving scene loads.
class DontDestroOnload final : public Component {
public:
    void awake() override { removeIfDuplicateTag(*this); }
};

}  // namespace mecha
