#include "platform/anim/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderComponents.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace mecha {
namespace {
ParticleField* g_field = nullptr;

struct Look {
    Color color;
    float emission;
    float life0, life1;    // seconds, drawn between
    float size0, size1;    // metres across at birth and at death
    float speed0, speed1;  // m/s
    float up;              // m/s added upwards
    float gravity;         // m/s^2 down (negative: rises)
    float drag;            // 1/s
    Color fade;            // the colour it turns to by the end of its life (alpha 0: keeps its own)
    float spin;            // degrees a second it tumbles, at most
};
constexpr Look kLooks[] = {
    /* Dust  */ {{0.74f, 0.7f, 0.62f, 1}, 0.25f, 0.5f, 0.8f, 0.35f, 1.1f, 1.5f, 3.0f, 0.6f, 0, 3.0f, {0, 0, 0, 0}, 90},
    /* Spark */ {{1, 0.82f, 0.3f, 1}, 1.0f, 0.22f, 0.38f, 0.14f, 0.02f, 4.0f, 7.5f, 1.5f, 14, 1.0f, {0, 0, 0, 0}, 0},
    /* Trail */ {{0.4f, 0.9f, 1, 1}, 1.0f, 0.22f, 0.32f, 0.34f, 0.04f, 0.1f, 0.5f, 0, 0, 2.0f, {0, 0, 0, 0}, 0},
    // Smoke leaves the wreck dark and pales as it rises, spreads and tumbles,
    // so the puffs read as a plume thinning into the sky, not a stack of blocks.
    /* Smoke */ {{0.2f, 0.2f, 0.22f, 1}, 0.0f, 1.6f, 2.2f, 0.5f, 1.5f, 0.4f, 0.9f, 1.0f, -0.25f, 0.7f,
                 {0.74f, 0.74f, 0.76f, 1}, 60},
};
}  // namespace

void ParticleField::start() { makePool(); }

void ParticleField::makePool() {
    if (made_) return;
    made_ = true;
    const int n = std::clamp(capacity, 0, 2000);
    pool_.clear();
    pool_.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        SceneObject* o = engine().create("Particle", &object());
        auto* m = o->add<MeshRenderer>();
        m->shape = "box";
        m->castShadows = false;
        o->add<SeeThrough>();  // a puff between the camera and the hero is drawn see-through
        o->setActive(false);
        pool_.push_back({o->ref(), m});
    }
}

void ParticleField::onEnable() { g_field = this; }
void ParticleField::onDisable() {
    if (g_field == this) g_field = nullptr;
}
ParticleField* ParticleField::current() { return g_field; }

float ParticleField::random() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return float(seed_ >> 8) / float(1u << 24);
}

int ParticleField::emit(Puff kind, Vec3 at, int count, Vec3 dir, Color tint) {
    makePool();
    const Look& look = kLooks[int(kind) % 4];
    int started = 0;
    const float dl = dir.length();
    const Vec3 d = dl > 1e-4f ? dir / dl : Vec3{};
    for (Particle& p : pool_) {
        if (started >= count) break;
        if (startedThisFrame_ >= std::max(perFrame, 0)) break;
        if (p.live) continue;
        SceneObject* o = p.object.get();
        if (!o) continue;
        // A direction round the given one (or all round, flat for dust).
        const float a = random() * 6.2831853f, u = random();
        Vec3 spread{std::cos(a), kind == Puff::Dust ? 0.15f : u * 2 - 1, std::sin(a)};
        Vec3 v = (d * 1.2f + spread).normalized() * (look.speed0 + (look.speed1 - look.speed0) * random());
        v.y += look.up;
        p.pos = at;
        p.vel = v;
        p.age = 0;
        p.life = look.life0 + (look.life1 - look.life0) * random();
        const float jitter = 0.8f + 0.4f * random();
        p.size0 = look.size0 * jitter;
        p.size1 = look.size1 * jitter;
        p.gravity = look.gravity;
        p.drag = look.drag;
        p.live = true;
        p.color = tint.a > 0 ? tint : look.color;
        p.fade = look.fade;
        p.spin = {look.spin * (random() * 2 - 1), look.spin * (random() * 2 - 1), look.spin * (random() * 2 - 1)};
        p.mesh->color = p.color;
        p.mesh->emission = look.emission;
        p.mesh->shininess = 0;
        o->setLocalPosition(object().inverseTransformPoint(at));
        o->setLocalScale({p.size0, p.size0, p.size0});
        if (look.spin > 0) o->setLocalRotation(Quat::euler(random() * 90, random() * 90, random() * 90));
        o->setActive(true);
        ++started;
        ++startedThisFrame_;
        ++alive_;
    }
    dropped_ += count - started;
    return started;
}

void ParticleField::update() {
    const float dt = engine().deltaTime();
    startedThisFrame_ = 0;
    for (Particle& p : pool_) {
        if (!p.live) continue;
        SceneObject* o = p.object.get();
        p.age += dt;
        if (!o || p.age >= p.life) {
            p.live = false;
            --alive_;
            if (o) o->setActive(false);
            continue;
        }
        p.vel.y -= p.gravity * dt;
        p.vel = p.vel * std::max(0.0f, 1 - p.drag * dt);
        p.pos = p.pos + p.vel * dt;
        if (p.pos.y < 0.05f && p.vel.y < 0) {  // sparks bounce off the street
            p.pos.y = 0.05f;
            p.vel.y *= -0.35f;
        }
        const float t = p.age / p.life;
        const float s = p.size0 + (p.size1 - p.size0) * t;
        o->setLocalPosition(object().inverseTransformPoint(p.pos));
        o->setLocalScale({s, s, s});
        if (p.fade.a > 0)
            p.mesh->color = {p.color.r + (p.fade.r - p.color.r) * t, p.color.g + (p.fade.g - p.color.g) * t,
                             p.color.b + (p.fade.b - p.color.b) * t, 1};
        if (p.spin.x != 0 || p.spin.y != 0 || p.spin.z != 0)
            o->setLocalRotation(o->localRotation() * Quat::euler(p.spin.x * dt, p.spin.y * dt, p.spin.z * dt));
    }
}

int particles::emit(Puff kind, Vec3 at, int count, Vec3 dir, Color tint) {
    ParticleField* f = ParticleField::current();
    return f ? f->emit(kind, at, count, dir, tint) : 0;
}

void TrailEmitter::update() {
    owed_ += std::max(perSecond, 0.0f) * engine().deltaTime();
    const int n = int(owed_);
    if (n <= 0) return;
    owed_ -= float(n);
    particles::emit(Puff::Trail, object().position(), std::min(n, 8), {}, color);
}

}  // namespace mecha
