#include "platform/character/Minimap.h"

#include <cmath>

namespace mecha {

void Minimap::lateUpdate() {
    SceneObject* t = target_.get();
    if (!t || !t->activeInHierarchy() || t->tag() != followTag) {
        // The tag may move to another object (the hero gets in a car).
        t = engine().findWithTag(followTag);
        target_ = t ? t->ref() : ObjectRef{};
        if (!t) return;
    }
    Vec3 p = t->position();
    object().setPosition({p.x, p.y + height, p.z});
    float yaw = 0;
    if (rotateWithTarget) {
        Vec3 f = t->forward();
        yaw = std::atan2(f.x, f.z) / kDegToRad;
    }
    object().setRotation(Quat::euler(90, yaw, 0));  // looking down, map "up" along the heading
}

}  // namespace mecha
