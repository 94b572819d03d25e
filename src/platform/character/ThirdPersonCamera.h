#pragma once
// The third-person camera rig: orbits behind the object tagged `targetTag` at
// `distance` metres, looking at a point `height` metres above its feet. The
// look stick turns it (degrees per second at full tilt); it eases toward its
// place with `smoothing` (per second, 0: snaps). The hero moves relative to
// this object's heading.
#include <string>

#include "platform/character/Controls.h"
#include "platform/scene/Registry.h"

namespace mecha {

class ThirdPersonCamera final : public Component {
public:
    std::string targetTag = "Player";
    float distance = 6;   // metres
    float height = 1.6f;  // metres
    float pitch = 15;     // degrees down
    float yaw = 0;        // degrees, heading of the camera
    float orbitSpeed = 120;
    float smoothing = 10;
    ControlSource* input = nullptr;

    void lateUpdate() override;

    static void describe(Fields<ThirdPersonCamera>& f) {
        f.field("targetTag", &ThirdPersonCamera::targetTag)
            .field("distance", &ThirdPersonCamera::distance)
            .field("height", &ThirdPersonCamera::height)
            .field("pitch", &ThirdPersonCamera::pitch)
            .field("yaw", &ThirdPersonCamera::yaw)
            .field("orbitSpeed", &ThirdPersonCamera::orbitSpeed)
            .field("smoothing", &ThirdPersonCamera::smoothing);
    }

private:
    ObjectRef target_;
};

}  // namespace mecha
