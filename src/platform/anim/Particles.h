#pragma once
// Cheap effects: dust where the robot lands or a car skids, sparks off a blow,
// a trail behind the projectile, smoke over a wreck. Every particle is a small
// box from one pool, kept by the scene's ParticleField (the level scene has
// one): the pool's objects are made once and switched on and off, never
// created or destroyed while playing. The budget is the
// field's: at most `perFrame` particles start in a frame and at most
// `capacity` are alive at once; an ask beyond either gets what fits (the
// rest are dropped, and counted). The pool is made at the field's start (or
// its first ask, if sooner). With no field in the scene nothing is drawn.
#include <cstdint>
#include <vector>

#include "platform/render/RenderComponents.h"
#include "platform/scene/Registry.h"

namespace mecha {

enum class Puff : uint8_t { Dust, Spark, Trail, Smoke };

class ParticleField final : public Component {
public:
    int capacity = 160;  // particles alive at once [Limit: 0 .. 2000]
    int perFrame = 40;   // particles started in one frame [Limit: >= 0]

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Starts up to `count` particles of `kind` at `at` (world), thrown
    // towards `dir` (any length; zero: all round), tinted `tint` when its
    // alpha is above zero. Returns how many started.
    int emit(Puff kind, Vec3 at, int count, Vec3 dir = {}, Color tint = {0, 0, 0, 0});
    int alive() const { return alive_; }
    int startedThisFrame() const { return startedThisFrame_; }
    int dropped() const { return dropped_; }

    // The field of the scene now, or nullptr.
    static ParticleField* current();

    static void describe(Fields<ParticleField>& f) {
        f.field("capacity", &ParticleField::capacity).field("perFrame", &ParticleField::perFrame);
    }

private:
    struct Particle {
        ObjectRef object;
        MeshRenderer* mesh = nullptr;
        Vec3 pos{}, vel{}, spin{};
        Color color{}, fade{};
        float age = 0, life = 0, size0 = 0, size1 = 0, gravity = 0, drag = 0;
        bool live = false;
    };
    float random();  // 0 .. 1
    void makePool();
    bool made_ = false;
    std::vector<Particle> pool_;
    int alive_ = 0, startedThisFrame_ = 0, dropped_ = 0;
    uint32_t seed_ = 0x9e3779b9u;
};

// The particles' ask from anywhere: goes to the scene's field, 0 without one.
namespace particles {
int emit(Puff kind, Vec3 at, int count, Vec3 dir = {}, Color tint = {0, 0, 0, 0});
}

// Leaves a trail of glowing particles behind its object while it moves (the
// hero's projectile): `perSecond` of them, in `color`.
class TrailEmitter final : public Component {
public:
    float perSecond = 40;
    Color color{0.4f, 0.9f, 1, 1};

    void update() override;
    static void describe(Fields<TrailEmitter>& f) {
        f.field("perSecond", &TrailEmitter::perSecond).field("color", &TrailEmitter::color);
    }

private:
    float owed_ = 0;
};

}  // namespace mecha
