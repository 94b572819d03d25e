#pragma once
// A waypoint mover for an object with a navmesh agent (traffic, patrol
// drones). Each frame: when halted by `Stop`, halt the agent and do nothing
// else; otherwise, once closer than StoppingDistance (strictly) to the current
// point, pick the next one: the next in order on a sequenced route (after the
// last one the agent halts for good and the object's spinning parts stop), a
// random one otherwise. Nothing here resumes a halted agent.
//
// Units: metres, m/s. StoppingDistance 0 never counts as arrived.
#include <vector>

#include "platform/scene/Registry.h"

namespace mecha {

class NavMeshAgent;

class Patrolligpoints final : public Component {
public:
    std::vector<ObjectRef> waypoints;
    int number = 0;       // the current destination; a sequenced route starts at the scene's value
    float speed = 1;
    bool Stop = false;
    bool sequenced = false;
    int StoppingDistance = 0;

    void start() override;
    void update() override;

    static void describe(Fields<Patrolligpoints>& f) {
        f.field("waypoints", &Patrolligpoints::waypoints)
            .field("number", &Patrolligpoints::number)
            .field("speed", &Patrolligpoints::speed)
            .field("Stop", &Patrolligpoints::Stop)
            .field("sequenced", &Patrolligpoints::sequenced)
            .field("StoppingDistance", &Patrolligpoints::StoppingDistance);
    }

private:
    void goToCurrent();
    int randomPoint() const;
    NavMeshAgent* agent_ = nullptr;
};

// A part that turns continuously about its own axis (wheels, rotors, beacons).
class Spinner final : public Component {
public:
    Vec3 axis{1, 0, 0};
    float degreesPerSecond = 360;

    void update() override;

    static void describe(Fields<Spinner>& f) {
        f.field("axis", &Spinner::axis).field("degreesPerSecond", &Spinner::degreesPerSecond);
    }
};

}  // namespace mecha
