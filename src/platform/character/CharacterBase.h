#pragma once
// What every character has: health (current and maximum, hit points as 32-bit
// floats), a dead mark, recovery of health after a delay without damage, a
// per-frame step and a per-physics-step health check, both for game code to
// extend (override and call the base).
//
// Recovery, once recoveryDelay seconds have passed without damage: health
// below the maximum rises at recoveryRate, health above it (game code may lift
// it past the maximum) drops back to the maximum.
//
// Death: the health check finds health at or below zero on a physics step
// and calls die() once; onDeath then passes the dead character's scene
// object. A character whose object is inactive has no physics steps: damage
// that empties its health checks at once. The dead stay dead until revive().
#include <vector>

#include "platform/render/RenderComponents.h"
#include "platform/scene/Event.h"
#include "platform/scene/Registry.h"

namespace mecha {

class CharacterBase : public Component {
public:
    float maxHealth = 100;
    float health = 100;
    float recoveryDelay = 4;  // seconds of game time without damage before health returns
    float recoveryRate = 0;   // hit points per second; 0: none
    float hitFlash = 0.12f;   // seconds a blow lights the body up white; 0: none

    void onEnable() override;
    void onDisable() override;
    void update() override {
        flashStep(engine().deltaTime());
        step(engine().deltaTime());
    }
    void fixedUpdate() override { healthCheck(); }

    bool dead() const { return dead_; }
    // Ignored once dead; `source` is who hit (may be null).
    virtual void takeDamage(float amount, SceneObject* source = nullptr);
    void heal(float amount);
    void kill() { takeDamage(health + 1); }
    // Back to life with full health (or `atHealth`).
    virtual void revive(float atHealth = -1);
    float secondsSinceDamage() const { return sinceDamage_; }

    Event<SceneObject&> onDeath;

    // Living and dead characters that are enabled, for melee and senses.
    static const std::vector<CharacterBase*>& all();

protected:
    // A base class's member as a member of the subclass T being described.
    template <class T, class V, class B> static constexpr V T::*member(V B::*m) { return static_cast<V T::*>(m); }
    template <class T> static void describeCommon(Fields<T>& f) {
        f.field("maxHealth", static_cast<float T::*>(&CharacterBase::maxHealth))
            .field("health", static_cast<float T::*>(&CharacterBase::health))
            .field("recoveryDelay", static_cast<float T::*>(&CharacterBase::recoveryDelay))
            .field("recoveryRate", static_cast<float T::*>(&CharacterBase::recoveryRate))
            .field("hitFlash", static_cast<float T::*>(&CharacterBase::hitFlash));
    }
    // Per frame (game seconds): health recovery.
    virtual void step(float dt);
    // Per physics step: the death check.
    virtual void healthCheck();
    // Sets the dead mark and tells onDeath; subclasses add their reactions.
    virtual void die();

private:
    // The flash: every mesh of the body whitened, its own colour kept to put back.
    void flashStep(float dt);
    std::vector<std::pair<Ref<MeshRenderer>, Color>> flashed_;
    float flashLeft_ = 0;
    bool dead_ = false;
    float sinceDamage_ = 1e9f;
};

}  // namespace mecha
