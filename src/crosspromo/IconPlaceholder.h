#pragma once
// A cross-promotion icon tile is never an empty square: until a downloaded
// picture is on its image (while the icons load, and for good offline) it
// shows a placeholder of its own, the studio's "more games" look.
#include "platform/scene/ObjectRef.h"
#include "platform/scene/Registry.h"

namespace mecha {

class IconPlaceholder final : public Component {
public:
    ObjectRef placeholder;  // shown while the tile's own image holds no picture

    void lateUpdate() override;
    static void describe(Fields<IconPlaceholder>& f) { f.field("placeholder", &IconPlaceholder::placeholder); }
};

}  // namespace mecha
