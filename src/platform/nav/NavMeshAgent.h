#pragma once
// An agent that walks the navmesh to a destination at its speed, steering
// around other agents (DetourCrowd). The agent moves its object on every
// physics step: position on the mesh surface (the object's origin is at its
// feet) and, with updateRotation, a turn toward where it is going.
//
// Halting: isStopped halts the agent where it is and it stays halted until
// resume() (or isStopped = false). A new destination while halted is kept and
// the walk toward it starts on resume().
//
// Units: metres, seconds of game time, degrees. Fields may be changed at run
// time; they are read again before each step.
#include "platform/scene/Registry.h"

namespace mecha {

class NavWorld;

class NavMeshAgent final : public Component {
public:
    float speed = 3.5f;            // m/s, top speed
    float acceleration = 8.0f;     // m/s²
    float angularSpeed = 360.0f;   // deg/s, turning toward the direction of travel
    float radius = 0.5f;           // m, for avoidance (at most NavWorld::kMaxAgentRadius)
    float height = 2.0f;           // m
    float stoppingDistance = 0.1f; // m, closer than this counts as arrived
    bool updateRotation = true;
    bool isStopped = false;

    void onEnable() override;
    void onDisable() override;

    // Plans a walk to the nearest mesh point within 2 m of `target`; false when
    // there is none (the old destination is kept then), or when the crowd had
    // no room for this agent (it stands still).
    bool setDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    void stop() { isStopped = true; }
    void resume() { isStopped = false; }
    // Clears the destination; the agent brakes to a stop.
    void resetPath();
    // Moves the agent (and its object) onto the mesh at `position` at once.
    bool warp(Vec3 position);

    // Metres still to walk along the planned path; 0 without a destination.
    // While halted it is the straight distance to the destination.
    float remainingDistance() const;
    bool arrived() const;
    Vec3 velocity() const;
    bool onNavMesh() const { return index_ >= 0; }
    bool refused() const { return refused_; }  // the crowd was full when it joined

    static void describe(Fields<NavMeshAgent>& f) {
        f.field("speed", &NavMeshAgent::speed)
            .field("acceleration", &NavMeshAgent::acceleration)
            .field("angularSpeed", &NavMeshAgent::angularSpeed)
            .field("radius", &NavMeshAgent::radius)
            .field("height", &NavMeshAgent::height)
            .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .field("updateRotation", &NavMeshAgent::updateRotation)
            .field("isStopped", &NavMeshAgent::isStopped);
    }

private:
    friend class NavWorld;
    void join(NavWorld& w);   // into the crowd at the object's position
    void leave();
    void beforeStep();
    void afterStep(float dt);
    void requestMove();

    NavWorld* world_ = nullptr;
    int index_ = -1;  // crowd slot
    bool refused_ = false;
    Vec3 destination_{};
    bool hasDestination_ = false;
    bool movingTo_ = false;  // the crowd has our destination as its target
    bool arrived_ = false;   // reached the destination; no new walk until a new one
    Vec3 written_{};         // the position we last gave the object
    // The length of the path to the destination while the crowd has not
    // planned it yet, for the spot it was asked from. Not searched (only known
    // to be longer than the stopping distance) until someone asks for it.
    struct WaitingPath {
        Vec3 from{}, to{};
        float length = 0;
        bool valid = false;
        bool searched = false;
    };
    bool waitingPathKept(Vec3 at) const {
        return waitingPath_.valid && distance(at, waitingPath_.from) <= 0.01f && waitingPath_.to == destination_;
    }
    mutable WaitingPath waitingPath_;
    float appliedSpeed_ = -1, appliedAccel_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
};

}  // namespace mecha
