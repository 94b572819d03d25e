#include "world/Patrolligpoints.h"

#include <random>

#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/Determinism.h"

namespace mecha {

int Patrolligpoints::randomPoint() const {
    return std::uniform_int_distribution<int>(0, int(waypoints.size()) - 1)(run::random("patrol"));
}

void Patrolligpoints::start() {
    agent_ = object().get<NavMeshAgent>();
    if (!sequenced) {
        if (waypoints.empty()) return;  // a route with no points gives no destination
        number = randomPoint();
    } else if (waypoints.empty()) {
        return;
    }
    goToCurrent();
}

void Patrolligpoints::goToCurrent() {
    if (number < 0 || number >= int(waypoints.size())) return;
    SceneObject* point = waypoints[size_t(number)].get();
    if (!point || !agent_) return;
    agent_->setDestination(point->position());
    agent_->speed = speed;
}

void Patrolligpoints::update() {
    if (Stop) {
        if (agent_) agent_->stop();
        return;
    }
    if (waypoints.empty() || number < 0 || number >= int(waypoints.size())) return;
    SceneObject* point = waypoints[size_t(number)].get();
    if (!point) return;
    if (!(distance(object().position(), point->position()) < float(StoppingDistance))) return;
    if (sequenced) {
        int next = number + 1;
        if (next == int(waypoints.size())) {
            // The end of the route: halted for good, spinning parts still.
            if (agent_) agent_->stop();
            for (Spinner* s : object().getAllInChildren<Spinner>(true)) s->setEnabled(false);
            next = 0;
        }
        number = next;
    } else {
        // May draw the point just reached: then it arrives again next frame and draws anew.
        number = randomPoint();
    }
    goToCurrent();
}

void Spinner::update() {
    object().setLocalRotation(object().localRotation() * Quat::axisAngle(axis.normalized(), degreesPerSecond * kDegToRad * engine().deltaTime()));
}

}  // namespace mecha
