/*
 * Moves an object round a closed loop by distance instead of physics: the metres travelled advance
 * each frame and are turned into a position and heading. start() has to run first, because
 * update() does nothing while the measured length is zero.
 */
#include "platform/character/AmbientDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/character/CharacterBase.h"
#include "platform/character/LoopRoute.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace mecha {

void AmbientDriver::start() {
    length_ = loop::length(route);
    // Wraps a long offset (250 on a 100 m loop starts at 50) and raises a negative one to 0; fmod
    // by a zero length would give NaN.
    along_ = length_ > 0 ? std::fmod(std::max(offset, 0.0f), length_) : 0;
    pace_ = std::max(speed, 0.0f);
    if (route.size() >= 2) {
        object().setPosition(pointAt(along_));
        const Vec3 to = pointAt(along_ + 3) - object().position();
        if (to.length() > 1e-3f) object().setRotation(Quat::lookRotation(to));
    }
}

Vec3 AmbientDriver::pointAt(float along) const { return loop::pointAt(route, length_, along); }

bool AmbientDriver::someoneAhead(Vec3 pos, Vec3 fwd) const {
    auto inTheRoad = [&](const SceneObject& o) {
        if (!o.activeInHierarchy()) return false;
        Vec3 to = o.position() - pos;
        to.y = 0;
        // Dot and cross products give metres ahead and aside only because fwd is flat and of unit
        // length.
        const float ahead = to.x * fwd.x + to.z * fwd.z;
        const float side = std::fabs(to.x * fwd.z - to.z * fwd.x);
        return ahead > 0 && ahead < lookAhead && side < laneWidth;
    };
    for (const CharacterBase* c : CharacterBase::all())
        if (!c->dead() && inTheRoad(c->object())) return true;
    // Matched by tag alone, so these count with or without a CharacterBase.
    for (const char* tag : {"Player", "HeroCar"})
        for (const SceneObject* o : engine().findAllWithTag(tag))
            if (inTheRoad(*o)) return true;
    return false;
}

void AmbientDriver::update() {
    if (route.size() < 2 || length_ <= 0) return;
    const float dt = engine().deltaTime();
    const Vec3 pos = object().position();
    Vec3 fwd = object().forward();
    fwd.y = 0;
    fwd = fwd.normalized();
    waiting_ = someoneAhead(pos, fwd);
    // Brakes and pulls away as a car does, not at once.
    const float want = waiting_ ? 0 : std::max(speed, 0.0f);
    // Braking from 9 m/s takes 0.75 s and about 3.4 m, well inside the default lookAhead of 10.
    pace_ += std::clamp(want - pace_, -12 * dt, 4 * dt);
    along_ = std::fmod(along_ + pace_ * dt, length_);
    const Vec3 at = pointAt(along_);
    object().setPosition(at);
    // Heading for a point a little ahead rounds the corners.
    const Vec3 to = pointAt(along_ + 3) - at;
    // The cap stops the turn overshooting in frames longer than 0.1 s.
    if (to.length() > 1e-3f) object().setRotation(Quat::slerp(object().rotation(), Quat::lookRotation(to), std::min(1.0f, 10 * dt)));
}

}  // namespace mecha
