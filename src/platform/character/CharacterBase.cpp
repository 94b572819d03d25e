#include "platform/character/CharacterBase.h"

#include <algorithm>

namespace mecha {
namespace {
std::vector<CharacterBase*>& characters() {
    static std::vector<CharacterBase*> all;
    return all;
}
}  // namespace

const std::vector<CharacterBase*>& CharacterBase::all() { return characters(); }

void CharacterBase::onEnable() { characters().push_back(this); }

void CharacterBase::onDisable() {
    flashLeft_ = 0;  // a body put away mid-flash keeps its own colours
    flashStep(0);
    auto& r = characters();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void CharacterBase::takeDamage(float amount, SceneObject*) {
    if (dead_ || amount <= 0) return;
    health = std::max(0.0f, health - amount);
    sinceDamage_ = 0;
    // A body put away (the hero folded into its car) has no physics steps to
    // find its death on: it must not stand at zero health for ever.
    if (!object().activeInHierarchy()) healthCheck();
    if (hitFlash > 0) {
        // A blow must read at a glance, even in a crowd: the body goes white.
        if (flashed_.empty())
            for (MeshRenderer* m : object().getAllInChildren<MeshRenderer>()) {
                flashed_.push_back({Ref<MeshRenderer>(m->object().ref(), m), m->color});
                m->color = Color{1, 1, 1, m->color.a};
            }
        flashLeft_ = hitFlash;
    }
}

void CharacterBase::flashStep(float dt) {
    if (flashed_.empty()) return;
    flashLeft_ -= dt;
    if (flashLeft_ > 0) return;
    for (auto& [mesh, colour] : flashed_)
        if (MeshRenderer* m = mesh.get()) m->color = colour;
    flashed_.clear();
}

void CharacterBase::heal(float amount) {
    if (dead_ || amount <= 0) return;
    health = std::min(maxHealth, health + amount);
}

void CharacterBase::revive(float atHealth) {
    dead_ = false;
    health = atHealth > 0 ? std::min(atHealth, maxHealth) : maxHealth;
    sinceDamage_ = 1e9f;
}

void CharacterBase::step(float dt) {
    sinceDamage_ += dt;
    if (dead_ || sinceDamage_ < recoveryDelay) return;
    // Recovery works both ways: up towards the maximum, and a health lifted
    // past it (a pickup that does not cap) back down to it.
    if (recoveryRate > 0 && health < maxHealth) health = std::min(maxHealth, health + recoveryRate * dt);
    else if (health > maxHealth) health = maxHealth;
}

void CharacterBase::healthCheck() {
    if (!dead_ && health <= 0) die();
}

void CharacterBase::die() {
    dead_ = true;
    onDeath.emit(object());
}

}  // namespace mecha
