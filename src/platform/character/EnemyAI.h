#pragma once
// A patrolling enemy. Needs a NavMeshAgent on its object; a kinematic
// Rigidbody with a collider lets triggers and raycasts see it, an Animator
// shows it ("Attack", "Die", "Cheer" are played by name when they exist; the
// boolean Moving is set each step).
//
// On every physics step: the health check (dying once when health is gone),
// then the senses and the move. It senses the object tagged `targetTag` within
// sightRange metres and fieldOfView degrees (and in line of sight when asked),
// then chases it on the navmesh until it is farther than loseRange; within
// attackRange it halts, turns to it and strikes every attackCooldown seconds.
// Without a target it walks its patrol points in turn. When the target is dead
// it stops and cheers. Dead enemies halt, switch their colliders off and are
// destroyed after corpseTime seconds (0: kept).
//
// Crowds take turns: with engageLimit N (0: no limit), at most N enemies
// close in on one target and strike it at once; the rest keep holdRange
// metres off, facing it, until one of the N falls or lets it go (the target
// farther than holdRange). An enemy that closes in waits firstStrikeDelay
// seconds before its first blow, so a blow is never the first sign of it.
//
// Game code counts kills through onKilled (this enemy) or killed() (any), or
// extends healthCheck() in a subclass. It can also hold an enemy off (a truce,
// mayEngage() false): the enemy then drops its target and walks its patrol,
// and neither senses, chases nor strikes until the truce ends.
#include <string>
#include <vector>

#include "platform/character/CharacterBase.h"

namespace mecha {

class Animator;
class NavMeshAgent;

class EnemyAI : public CharacterBase {
public:
    std::string targetTag = "Player";
    float sightRange = 15;       // metres
    float fieldOfView = 120;     // degrees, the whole cone in front
    bool needsLineOfSight = true;
    float loseRange = 25;        // metres: farther than this and the chase ends
    float attackRange = 1.8f;    // metres
    float attackDamage = 10;
    float attackCooldown = 1.5f; // seconds
    float chaseSpeed = 4.5f;     // m/s
    float patrolSpeed = 2;       // m/s
    float patrolWait = 1;        // seconds at each point
    std::vector<Vec3> patrolPoints;  // world positions
    float corpseTime = 5;        // seconds
    int engageLimit = 0;         // enemies striking one target at once; 0: any number
    float holdRange = 3.5f;      // metres off the target while waiting a turn
    float firstStrikeDelay = 0;  // seconds from closing in to the first blow

    enum class Mode { Patrol, Chase, Attack, Cheer, Dead };

    void awake() override;
    void fixedUpdate() override;

    Mode mode() const { return mode_; }
    SceneObject* target() const { return target_.get(); }
    // Whether it has its turn at the target: close in and strike.
    bool engaged() const { return engaged_; }
    // Whether `o` is within range, field of view and sight now.
    bool senses(const SceneObject& o) const;

    Event<EnemyAI&> onKilled;
    static ProcessEvent<EnemyAI&>& killed();

    // A template so that game subclasses describe the same fields by the same names.
    template <class T = EnemyAI>
    static void describe(Fields<T>& f) {
        describeCommon(f);
        f.field("targetTag", member<T>(&EnemyAI::targetTag))
            .field("sightRange", member<T>(&EnemyAI::sightRange))
            .field("fieldOfView", member<T>(&EnemyAI::fieldOfView))
            .field("needsLineOfSight", member<T>(&EnemyAI::needsLineOfSight))
            .field("loseRange", member<T>(&EnemyAI::loseRange))
            .field("attackRange", member<T>(&EnemyAI::attackRange))
            .field("attackDamage", member<T>(&EnemyAI::attackDamage))
            .field("attackCooldown", member<T>(&EnemyAI::attackCooldown))
            .field("chaseSpeed", member<T>(&EnemyAI::chaseSpeed))
            .field("patrolSpeed", member<T>(&EnemyAI::patrolSpeed))
            .field("patrolWait", member<T>(&EnemyAI::patrolWait))
            .field("patrolPoints", member<T>(&EnemyAI::patrolPoints))
            .field("corpseTime", member<T>(&EnemyAI::corpseTime))
            .field("engageLimit", member<T>(&EnemyAI::engageLimit))
            .field("holdRange", member<T>(&EnemyAI::holdRange))
            .field("firstStrikeDelay", member<T>(&EnemyAI::firstStrikeDelay));
    }

protected:
    void die() override;
    // Senses and moves, once per physics step while alive.
    virtual void think(float dt);
    // Whether the enemy may go for its target now; false: it only patrols.
    virtual bool mayEngage() const { return true; }
    void play(const char* state, float fade = 0.1f);
    // Whether another turn at `t` is free (or this enemy has one).
    bool mayCloseIn(const SceneObject& t) const;
    void letGo();

    NavMeshAgent* agent_ = nullptr;
    Animator* animator_ = nullptr;
    ObjectRef target_;
    Mode mode_ = Mode::Patrol;
    size_t nextPoint_ = 0;
    float waited_ = 0, sinceStrike_ = 1e9f;
    bool engaged_ = false;
    Vec3 chasing_{1e9f, 0, 0};  // where the last destination was set
};

}  // namespace mecha
