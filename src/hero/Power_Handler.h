#pragma once
// The robot's two special powers, one per level: power 1 (a ground smash) in
// odd levels, power 2 (a projectile) in even ones. Using a power hides its
// button; only a power bottle of that power (bottle_1, bottle_2) brings it
// back. Every frame the handler also keeps the hero at or below height 100
// and keeps the minimap's "follow" object level with its parent.
//
// Power 1: the smash animation; 0.5 s later its sound, the smash effect at the
// spawn point tagged "particle_Obj_1" (removed after 3 s) and the crack area
// at the robot's feet, lying flat (removed after 1 s). The crack area's
// template carries a trigger tagged "E_Plane": every enemy hit box it covers
// takes 50 health.
// Power 2: the throw animation; 0.3 s later its sound, the spawn point tagged
// "particle_Obj_2" set to Projectile_position / Projectile_Rotation (local,
// degrees), the aim anchor tagged "paticle_location" straightened, and the
// projectile created there (removed after 3 s); move_ball drives it. At that
// moment the robot turns to the nearest enemy ahead, as a blow turns to the
// one in reach, so the ball goes for it.
//
// Lookups are lazy: what is missing is looked up again the next frame, and
// a step that needs it is skipped meanwhile. Game seconds throughout.
#include "platform/audio/AudioSource.h"
#include "platform/scene/Registry.h"

namespace mecha {

class Animator;

class Power_Handler final : public Component {
public:
    static constexpr float kCeiling = 100;  // metres: the hero never rises above this

    ObjectRef player;
    Ref<Animator> anim;
    ObjectRef particle_Obj_1;
    ObjectRef particle_Obj_2;
    ObjectRef Power_btn_1;
    ObjectRef Power_btn_2;
    Template particle_Prefab_1;
    Template particle_Prefab_2;
    Ref<AudioSource> sound_power_1;
    Ref<AudioSource> sound_power_2;
    Template cracks_collider;
    ObjectRef Jagah;
    Vec3 Projectile_position{};
    Vec3 Projectile_Rotation{};

    void start() override;
    void update() override;
    void Power1();
    void Power2();

    static void describe(Fields<Power_Handler>& f) {
        f.field("Power_btn_1", &Power_Handler::Power_btn_1)
            .field("Power_btn_2", &Power_Handler::Power_btn_2)
            .field("particle_Prefab_1", &Power_Handler::particle_Prefab_1)
            .field("particle_Prefab_2", &Power_Handler::particle_Prefab_2)
            .field("sound_power_1", &Power_Handler::sound_power_1)
            .field("sound_power_2", &Power_Handler::sound_power_2)
            .field("cracks_collider", &Power_Handler::cracks_collider)
            .field("Projectile_position", &Power_Handler::Projectile_position)
            .field("Projectile_Rotation", &Power_Handler::Projectile_Rotation)
            .action("Power1", &Power_Handler::Power1)
            .action("Power2", &Power_Handler::Power2);
    }

private:
    Sequence smash();
    Sequence launch();
};

// A power bottle: the "Player" walking into its trigger shows the power's
// button again; the bottle goes 0.1 s later. Anything else passes through.
class bottle_1 final : public Component {
public:
    ObjectRef power1;
    void onTriggerEnter(Collider& other) override;
    static void describe(Fields<bottle_1>& f) { f.field("power1", &bottle_1::power1); }

private:
    bool taken_ = false;
};

class bottle_2 final : public Component {
public:
    ObjectRef power2;
    void onTriggerEnter(Collider& other) override;
    static void describe(Fields<bottle_2>& f) { f.field("power2", &bottle_2::power2); }

private:
    bool taken_ = false;
};

// The power-2 projectile: every frame it turns with the aim anchor and is
// pushed along the anchor's forward by 35 N, so it speeds up and follows the
// robot's aim until it is removed.
class move_ball final : public Component {
public:
    static constexpr float kPush = 35;  // newtons, every frame
    ObjectRef paticle_location;

    void update() override;
    static void describe(Fields<move_ball>&) {}
};

}  // namespace mecha
