#include "platform/nav/NavMeshAgent.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/log/Log.h"
#include "platform/nav/NavWorld.h"

namespace mecha {
namespace {
Vec3 v3(const float* p) { return {p[0], p[1], p[2]}; }

dtCrowdAgentParams paramsOf(const NavMeshAgent& a, void* user) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof p);
    p.radius = std::min(a.radius, NavWorld::kMaxAgentRadius);
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = a.speed;
    // Both ranges follow the capped radius: 0.5 m gives 6 m here and 15 m below.
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = user;
    return p;
}
}  // namespace

void NavMeshAgent::onEnable() {
    if (NavWorld* w = NavWorld::current()) w->add(*this);
}

void NavMeshAgent::onDisable() {
    if (world_) world_->remove(*this);
}

void NavMeshAgent::join(NavWorld& w) {
    waitingPath_.valid = false;  // a new mesh, perhaps
    dtCrowd* crowd = w.crowd();
    if (!crowd || index_ >= 0) return;
    Vec3 at;
    if (!w.nearestPoint(object().position(), &at)) return;  // off the mesh: stays put
    dtCrowdAgentParams p = paramsOf(*this, this);
    index_ = crowd->addAgent(&at.x, &p);
    if (index_ < 0) {
        if (!refused_)
            logError("navmesh: the crowd is full (" + std::to_string(w.crowdCapacity()) + " agents): '" +
                     object().path() + "' stands still");
        refused_ = true;
        return;
    }
    refused_ = false;
    appliedSpeed_ = speed;
    appliedAccel_ = acceleration;
    appliedRadius_ = radius;
    appliedHeight_ = height;
    object().setPosition(at);
    written_ = object().position();
    movingTo_ = false;
    if (hasDestination_ && !isStopped && !arrived_) requestMove();
}

void NavMeshAgent::leave() {
    if (index_ >= 0 && world_ && world_->crowd()) world_->crowd()->removeAgent(index_);
    index_ = -1;
    movingTo_ = false;
}

// The crowd wants a polygon and a point on it, not a bare position. If none is found movingTo_
// keeps its value, and while that is false a walking agent asks again in the next beforeStep.
void NavMeshAgent::requestMove() {
    if (index_ < 0) return;
    dtCrowd* crowd = world_->crowd();
    const float* ext = crowd->getQueryExtents();
    dtPolyRef ref = 0;
    float pt[3];
    crowd->getNavMeshQuery()->findNearestPoly(&destination_.x, ext, crowd->getFilter(0), &ref, pt);
    if (!ref) return;
    movingTo_ = crowd->requestMoveTarget(index_, ref, pt);
}

bool NavMeshAgent::setDestination(Vec3 target) {
    if (refused_ && world_) join(*world_);  // room may have been made since
    if (refused_) return false;
    Vec3 at = target;
    if (world_ && world_->hasMesh() && !world_->nearestPoint(target, &at)) return false;
    destination_ = at;
    hasDestination_ = true;
    arrived_ = false;
    if (index_ >= 0 && !isStopped) requestMove();
    return true;
}

void NavMeshAgent::resetPath() {
    hasDestination_ = false;
    arrived_ = false;
    if (movingTo_ && index_ >= 0) world_->crowd()->resetMoveTarget(index_);
    movingTo_ = false;
}

bool NavMeshAgent::warp(Vec3 position) {
    if (!world_ || !world_->hasMesh()) {
        object().setPosition(position);
        return false;
    }
    NavWorld& w = *world_;
    // A new slot drops the old velocity and path. The position must be set before join, which
    // reads it; join then restarts a pending walk from there.
    leave();
    object().setPosition(position);
    join(w);
    return index_ >= 0;
}

void NavMeshAgent::beforeStep() {
    if (index_ < 0) return;
    dtCrowd* crowd = world_->crowd();
    if (distance(object().position(), written_) > 1e-3f) {
        // Game code moved the object: the agent goes where it was put.
        warp(object().position());
        if (index_ < 0) return;
    }
    if (speed != appliedSpeed_ || acceleration != appliedAccel_ || radius != appliedRadius_ || height != appliedHeight_) {
        dtCrowdAgentParams p = paramsOf(*this, this);
        crowd->updateAgentParameters(index_, &p);
        appliedSpeed_ = speed;
        appliedAccel_ = acceleration;
        appliedRadius_ = radius;
        appliedHeight_ = height;
    }
    if (isStopped) {
        if (movingTo_) {
            crowd->resetMoveTarget(index_);
            movingTo_ = false;
        }
        // A halt is a halt: no sliding to a stop.
        dtCrowdAgent* ag = crowd->getEditableAgent(index_);
        // Dropping the target alone would leave the agent braking at its acceleration limit, so
        // the velocities are cleared too.
        std::memset(ag->vel, 0, sizeof ag->vel);
        std::memset(ag->dvel, 0, sizeof ag->dvel);
        std::memset(ag->nvel, 0, sizeof ag->nvel);
    } else if (hasDestination_ && !movingTo_ && !arrived_) {
        requestMove();
    }
}

void NavMeshAgent::afterStep(float dt) {
    if (index_ < 0) return;
    dtCrowd* crowd = world_->crowd();
    const dtCrowdAgent* ag = crowd->getAgent(index_);
    object().setPosition(v3(ag->npos));
    written_ = object().position();
    // Only a planned path is tested for arrival. arrived_ then keeps beforeStep from requesting
    // the same destination again.
    if (movingTo_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID && remainingDistance() <= stoppingDistance) {
        crowd->resetMoveTarget(index_);
        movingTo_ = false;
        arrived_ = true;
    }
    if (updateRotation) {
        Vec3 flat{ag->vel[0], 0, ag->vel[2]};
        if (flat.length() > 0.05f) {
            Quat now = object().rotation();
            Quat want = Quat::lookRotation(flat);
            // A quaternion and its negative are the same rotation, hence the abs; the min keeps
            // rounding from pushing acos out of range.
            float d = std::abs(now.x * want.x + now.y * want.y + now.z * want.z + now.w * want.w);
            float angle = 2 * std::acos(std::min(1.0f, d));
            // At 360 deg/s and a dt of 0.02 s the step is 7.2 degrees, so a 90 degree turn
            // advances by 0.08 of the way.
            float step = angularSpeed * kDegToRad * dt;
            object().setRotation(angle <= step ? want : Quat::slerp(now, want, step / angle).normalized());
        }
    }
}

bool NavMeshAgent::arrived() const {
    if (!hasDestination_) return false;
    // Waiting for the crowd's plan, the path is searched only when it could
    // be short enough: most waiting agents are asked every step and stand
    // metres away. (The millimetre keeps a sum of corners rounded down in
    // floats on the searching side.)
    if (index_ >= 0 && movingTo_ && world_->crowd()->getAgent(index_)->targetState != DT_CROWDAGENT_TARGET_VALID) {
        const Vec3 at = object().position();
        if (waitingPathKept(at)) {
            if (!waitingPath_.searched) return false;
        } else if (world_->pathLengthAtLeast(at, destination_) > stoppingDistance + 1e-3f) {
            waitingPath_ = {at, destination_, 0, true, false};
            return false;
        }
    }
    return remainingDistance() <= stoppingDistance;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0;
    Vec3 at = object().position();
    if (index_ < 0 || !movingTo_) return distance(at, destination_);
    const dtCrowdAgent* ag = world_->crowd()->getAgent(index_);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
        // Planned on a later step; answer with the path the crowd will find.
        // With many agents asking at once the crowd plans a few each step and
        // the others wait their turn, asked every step whether they have
        // arrived: the path is searched once for where the agent stands and
        // kept while it stands there (within a centimetre) and the
        // destination stays.
        if (!waitingPathKept(at) || !waitingPath_.searched) {
            // From where it was first asked while it stands within the centimetre.
            const Vec3 from = waitingPathKept(at) ? waitingPath_.from : at;
            std::vector<Vec3> path;
            float d = 0;
            if (!world_->findPath(from, destination_, &path)) {
                d = distance(from, destination_);
            } else {
                for (size_t i = 1; i < path.size(); ++i) d += distance(path[i - 1], path[i]);
            }
            waitingPath_ = {from, destination_, d, true, true};
        }
        return waitingPath_.length;
    }
    if (ag->ncorners == 0) return distance(at, v3(ag->targetPos));
    float d = 0;
    Vec3 prev = v3(ag->npos);
    for (int i = 0; i < ag->ncorners; ++i) {
        Vec3 c = v3(&ag->cornerVerts[i * 3]);
        d += distance(prev, c);
        prev = c;
    }
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += distance(prev, v3(ag->targetPos));
    return d;
}

Vec3 NavMeshAgent::velocity() const {
    if (index_ < 0) return {};
    return v3(world_->crowd()->getAgent(index_)->vel);
}

}  // namespace mecha
