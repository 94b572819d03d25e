#pragma once
// The minimap's camera rig: keeps its object above the object tagged
// `followTag` (looking straight down), at `height` metres, turning with it
// when rotateWithTarget is set. The renderer draws the map from this object.
#include <string>

#include "platform/scene/Registry.h"

namespace mecha {

class Minimap final : public Component {
public:
    std::string followTag = "follow";
    float height = 60;  // metres above the target
    bool rotateWithTarget = false;

    void lateUpdate() override;
    SceneObject* target() const { return target_.get(); }

    static void describe(Fields<Minimap>& f) {
        f.field("followTag", &Minimap::followTag).field("height", &Minimap::height).field("rotateWithTarget", &Minimap::rotateWithTarget);
    }

private:
    ObjectRef target_;
};

}  // namespace mecha
