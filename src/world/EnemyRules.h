#pragma once
// Small rules the level scene places around its enemies:
//   police_active  a zone that wakes a hidden police group when the hero walks in, once
//   dec_health     an enemy's hit box: each "E_Plane" contact takes 50 health, unbounded
//   destroy_enemy  removes a dead enemy's object 5 s after its death
//   PlayAnimation  plays one animation state at start and again every 5 s
#include <string>

#include "platform/scene/Registry.h"

namespace mecha {

class CharacterBase;

class police_active final : public Component {
public:
    ObjectRef Police_Man_Enemies;

    void onTriggerEnter(Collider& other) override;

    static void describe(Fields<police_active>& f) { f.field("Police_Man_Enemies", &police_active::Police_Man_Enemies); }
};

class dec_health final : public Component {
public:
    static constexpr float kDamage = 50;

    void start() override;
    void onTriggerEnter(Collider& other) override;

    static void describe(Fields<dec_health>&) {}

private:
    // The enemy on this object or an ancestor: it lives as long as this component.
    CharacterBase* E_control = nullptr;
};

class destroy_enemy final : public Component {
public:
    static constexpr float kDelay = 5;  // game seconds

    void start() override;
    void lateUpdate() override;

    static void describe(Fields<destroy_enemy>&) {}

private:
    CharacterBase* E_control = nullptr;
    bool requested_ = false;
};

class PlayAnimation final : public Component {
public:
    std::string AnimationName;

    void start() override;

    static void describe(Fields<PlayAnimation>& f) { f.field("AnimationName", &PlayAnimation::AnimationName); }

private:
    Sequence replay();
    void play();
};

}  // namespace mecha
