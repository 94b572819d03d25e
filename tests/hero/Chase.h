#pragma once
// A soldier right behind the hero, as a player who runs past a patrol meets
// it: the first living soldier of the level is found, a street clear for 12 m
// both ways through it is picked, and the hero is stood 2.5 m ahead of it with
// its back to it, its follow camera behind them both. Shared by
// the camera's visibility counts and its pictures.
#include <cmath>

#include "support/LevelScene.h"
#include "platform/character/CharacterBase.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderComponents.h"

namespace mecha::test {

// Clear of level geometry at chest height for `metres` both ways along `dir`
// (`self` is not in the way).
inline bool clearStreet(Vec3 at, Vec3 dir, float metres, const SceneObject* self) {
    PhysicsWorld* w = PhysicsWorld::current();
    const Vec3 chest = at + Vec3{0, 1.5f, 0};
    return !w->sphereCast(chest, 0.6f, dir, metres, nullptr, self, true) &&
           !w->sphereCast(chest, 0.6f, dir * -1.0f, metres, nullptr, self, true);
}

// The soldier now behind the hero, or nullptr (no soldier, or no clear street
// through it); `way` is where the hero faces.
inline SceneObject* standAheadOfASoldier(LevelInPlay& l, Vec3* way = nullptr) {
    SceneObject* hero = l->engine().findWithTag("Player");
    if (!hero) return nullptr;
    for (CharacterBase* c : CharacterBase::all()) {
        SceneObject& soldier = c->object();
        if (soldier.tag() != "Enemy" || !soldier.activeInHierarchy() || c->dead()) continue;
        for (int i = 0; i < 16; ++i) {
            const float a = float(i) * 3.14159265f / 8;
            const Vec3 dir{std::sin(a), 0, std::cos(a)};
            if (!clearStreet(soldier.position(), dir, 12, &soldier)) continue;
            hero->setPosition(soldier.position() + dir * 2.5f);
            hero->setRotation(Quat::lookRotation(dir));
            if (auto* body = hero->get<Rigidbody>()) body->setVelocity({});
            // The soldier looks the same way (it sees the hero in front of it);
            // the robot's camera keeps its own heading: it is turned to look
            // that way too, so the stick's forward walks the hero on.
            soldier.setRotation(Quat::lookRotation(dir));
            if (Camera* cam = Camera::main())
                if (auto* follow = cam->object().get<FollowCamera>()) {
                    const Vec3 f = cam->object().forward();
                    follow->yaw += (std::atan2(dir.x, dir.z) - std::atan2(f.x, f.z)) / kDegToRad;
                }
            if (way) *way = dir;
            return &soldier;
        }
        return nullptr;
    }
    return nullptr;
}

}  // namespace mecha::test
