#pragma once
// The moving parts of a car model (built by the scene generator's shared car
// parts):
//   Wheels    rolls the wheels with the car's speed and steers the front pair
//             with its turning, from how the car itself moves, so it fits any
//             car however it is driven (the hero at the wheel, a traffic
//             agent, a car flying through the air after a throw).
//   LightBar  flashes a police car's red and blue lamps, in turn, while the
//             object it watches (the squad its zone wakes) is out; dark
//             otherwise.
#include <vector>

#include "platform/render/RenderComponents.h"
#include "platform/scene/Registry.h"

namespace mecha {

// The wheels are the children "Wheel0".."Wheel3" of the component's object,
// each turning its child "Spin" about the local x axis; the wheels standing
// ahead of the middle (local z > 0) also turn about y to steer.
class Wheels final : public Component {
public:
    float radius = 0.36f;     // metres [Limit: > 0]
    float wheelBase = 2.6f;   // metres between the axles [Limit: > 0]
    float maxSteer = 30;      // degrees either way
    float steerRate = 8;      // 1/s: how fast the front wheels follow the turn

    void start() override;
    void update() override;
    float rolled() const { return roll_; }       // degrees the wheels have turned, forwards positive
    float steering() const { return steer_; }    // degrees the front wheels point, right positive (as a turn about y)
    size_t wheelCount() const { return wheels_.size(); }

    static void describe(Fields<Wheels>& f) {
        f.field("radius", &Wheels::radius)
            .field("wheelBase", &Wheels::wheelBase)
            .field("maxSteer", &Wheels::maxSteer)
            .field("steerRate", &Wheels::steerRate);
    }

private:
    struct Wheel {
        ObjectRef wheel, spin;
        bool steers = false;
    };
    std::vector<Wheel> wheels_;
    Vec3 lastPos_{};
    Vec3 lastForward_{};
    bool placed_ = false;
    float roll_ = 0, steer_ = 0;
};

// The lamps are the MeshRenderers of the descendants named "LightR" and
// "LightB" (under "LightBar").
class LightBar final : public Component {
public:
    ObjectRef watch;       // flashes while this object is active in the scene; never when unset
    float period = 0.5f;   // seconds for one red and one blue flash [Limit: > 0]

    void start() override;
    void update() override;
    bool flashing() const { return flashing_; }
    // Which lamp is lit now: 'R', 'B', or 0 for none.
    char lit() const { return lit_; }

    static void describe(Fields<LightBar>& f) { f.field("watch", &LightBar::watch).field("period", &LightBar::period); }

private:
    Ref<MeshRenderer> red_, blue_;
    Color redColor_{}, blueColor_{};
    float t_ = 0;
    bool flashing_ = false;
    char lit_ = 0;
};

}  // namespace mecha
