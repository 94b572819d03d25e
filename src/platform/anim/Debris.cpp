/*
 * Turns a sudden change in a rigid body's velocity into a burst of flying chunks, a crash sound
 * and, if asked for, a spell of smoke. Detection runs in the fixed physics step, comparing the
 * velocity with that of the step before. The chunks then move themselves each frame by plain
 * integration, with no rigid body of their own.
 */
#include "platform/anim/Debris.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Particles.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/Engine.h"

namespace mecha {
namespace {
constexpr float kPuffEvery = 0.12f;  // seconds between puffs of a smoking wreck
}  // namespace

void DebrisPiece::update() {
    float dt = engine().deltaTime();
    SceneObject& o = object();
    if (age_ == 0) scale0_ = o.localScale();
    age_ += dt;
    velocity.y -= 9.81f * dt;
    Vec3 p = o.position() + velocity * dt;
    if (p.y < 0.05f) {  // a bounce on the street, losing most of it
        p.y = 0.05f;
        velocity = Vec3{velocity.x * 0.5f, -velocity.y * 0.3f, velocity.z * 0.5f};
    }
    o.setPosition(p);
    o.setRotation(o.rotation() * Quat::euler(spin.x * dt, spin.y * dt, spin.z * dt));
    // Shrinks away over the last third of its life.
    float k = std::clamp((life - age_) / (life / 3), 0.0f, 1.0f);
    // With a life of 1.2 s a chunk keeps its full size until 0.8 s and is down to half at 1.0 s;
    // the floor keeps the scale above zero.
    o.setLocalScale(scale0_ * std::max(k, 0.001f));
}

void ImpactDebris::awake() { body_ = object().get<Rigidbody>(); }

void ImpactDebris::fixedUpdate() {
    if (smokeLeft_ > 0) {
        smokeLeft_ -= Engine::kFixedDeltaTime;
        sincePuff_ += Engine::kFixedDeltaTime;
        if (sincePuff_ >= kPuffEvery) {
            sincePuff_ = 0;
            particles::emit(Puff::Smoke, object().position() + Vec3{0, 0.9f, 0}, 1, Vec3{0, 1, 0});
        }
    }
    if (!body_) return;
    sinceBurst_ += Engine::kFixedDeltaTime;
    Vec3 v = body_->velocity();
    // A crash stops the car between two steps; a car pushed or turning does not.
    if (seen_ && (last_ - v).length() > impactSpeed && sinceBurst_ > 0.4f) burst(object().position());
    last_ = v;
    // Set once a velocity has been stored, so a body already moving at its first step is not taken
    // for a crash.
    seen_ = true;
}

void ImpactDebris::burst(Vec3 at) {
    sinceBurst_ = 0;
    // A second crash can lengthen the smoking but never cut it short.
    smokeLeft_ = std::max(smokeLeft_, smoke);
    ++bursts_;
    auto rnd = [this] {  // [0, 1): the look of the burst only
        seed_ = seed_ * 1664525u + 1013904223u;
        return float(seed_ >> 8) / float(1u << 24);
    };
    audio::Mixer::current().play(audio::findClip("crash"), 0.9f, false);
    Engine& e = engine();
    for (int i = 0; i < count; ++i) {
        // Each chunk gets its own slice of the circle, 45 degrees wide for 8 chunks, and a random
        // angle within it, so the burst spreads all round.
        float a = 6.2831853f * (float(i) + rnd()) / float(std::max(count, 1));
        SceneObject* o = e.create("Debris");
        o->setPosition(at + Vec3{0, 0.5f, 0});
        o->setLocalScale(Vec3{size, size * 0.6f, size} * (0.7f + 0.6f * rnd()));
        auto* m = o->add<MeshRenderer>();
        m->color = color;
        m->castShadows = false;
        auto* piece = o->add<DebrisPiece>();
        piece->velocity = Vec3{std::cos(a) * speed, speed * (0.8f + 0.6f * rnd()), std::sin(a) * speed};
        piece->spin = Vec3{360 * rnd(), 360 * rnd(), 360 * rnd()};
        piece->life = life;
        e.destroy(o, life);
    }
}

}  // namespace mecha
