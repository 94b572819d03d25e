#pragma once
// Debris: small chunks thrown out of a hard impact (a thrown car hitting the
// street or a wall), falling and shrinking away. ImpactDebris watches its
// object's rigid body and bursts when one physics step takes more than
// `impactSpeed` m/s off its velocity; each chunk is a scene object of its own
// (a DebrisPiece with a mesh) that flies on after the car is gone and removes
// itself after `life` seconds of game time. A crash with `smoke` set leaves
// the wreck smoking for that many seconds (the scene's particle field).
#include "platform/scene/Registry.h"

namespace mecha {

class Rigidbody;

class DebrisPiece final : public Component {
public:
    Vec3 velocity;      // m/s
    Vec3 spin;          // degrees per second about x, y, z
    float life = 1.2f;  // seconds
    void update() override;

private:
    float age_ = 0;
    Vec3 scale0_{};
};

class ImpactDebris final : public Component {
public:
    float impactSpeed = 6;  // m/s lost in one step that counts as a crash
    int count = 8;          // chunks per burst
    float speed = 4;        // m/s the chunks fly out at
    float size = 0.22f;     // metres across a chunk
    float life = 1.2f;      // seconds
    Color color{0.3f, 0.3f, 0.33f, 1};
    float smoke = 0;        // seconds the wreck smokes after a crash

    void awake() override;
    void fixedUpdate() override;
    // Throws out the chunks at `at` (world).
    void burst(Vec3 at);
    int bursts() const { return bursts_; }

    static void describe(Fields<ImpactDebris>& f) {
        f.field("impactSpeed", &ImpactDebris::impactSpeed)
            .field("count", &ImpactDebris::count)
            .field("speed", &ImpactDebris::speed)
            .field("size", &ImpactDebris::size)
            .field("life", &ImpactDebris::life)
            .field("color", &ImpactDebris::color)
            .field("smoke", &ImpactDebris::smoke);
    }

private:
    Rigidbody* body_ = nullptr;
    Vec3 last_{};
    bool seen_ = false;
    float sinceBurst_ = 1e9f;
    float smokeLeft_ = 0, sincePuff_ = 0;
    int bursts_ = 0;
    uint32_t seed_ = 12345;
};

}  // namespace mecha
