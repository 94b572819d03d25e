#include "platform/character/AmbientWalker.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/character/CharacterBase.h"
#include "platform/character/LoopRoute.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace mecha {

void AmbientWalker::start() {
    length_ = loop::length(route);
    middle_ = {};
    for (const Vec3& corner : route) middle_ = middle_ + corner * (1.0f / float(route.size()));
    along_ = length_ > 0 ? std::fmod(std::max(offset, 0.0f), length_) : 0;
    pace_ = std::max(speed, 0.0f);
    animator_ = object().get<Animator>();
    if (route.size() >= 2) {
        object().setPosition(pointAt(along_));
        const Vec3 to = pointAt(along_ + 1) - object().position();
        if (to.length() > 1e-3f) object().setRotation(Quat::lookRotation(to));
    }
}

Vec3 AmbientWalker::pointAt(float along) const { return loop::pointAt(route, length_, along); }

bool AmbientWalker::inTheWay(Vec3 at, Vec3 pos, Vec3 fwd, float reach) const {
    Vec3 to = at - pos;
    to.y = 0;
    const float ahead = to.x * fwd.x + to.z * fwd.z;
    // Close by counts unless they are behind it: it walks on away from them.
    if (ahead > -0.2f && to.length() < personalSpace + reach) return true;
    const float side = std::fabs(to.x * fwd.z - to.z * fwd.x);
    return ahead > 0 && ahead < lookAhead + reach && side < laneWidth + reach * 0.5f;
}

bool AmbientWalker::someoneInTheWay(Vec3 pos, Vec3 fwd) const {
    for (const CharacterBase* c : CharacterBase::all())
        if (!c->dead() && c->object().activeInHierarchy() && inTheWay(c->object().position(), pos, fwd, 0)) return true;
    if (const SceneObject* hero = engine().findWithTag("Player"); hero && inTheWay(hero->position(), pos, fwd, 0))
        return true;
    if (const SceneObject* car = engine().findWithTag("HeroCar"); car && inTheWay(car->position(), pos, fwd, carReach))
        return true;
    return false;
}

void AmbientWalker::show(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    for (SceneObject* part : object().children()) part->setActive(shown);
    if (animator_) animator_->setEnabled(shown);
    if (!shown) return;
    // Back in sight where its walk has brought it, facing its way.
    object().setPosition(pointAt(along_));
    const Vec3 to = pointAt(along_ + dir_ * 0.8f) - pointAt(along_);
    if (to.length() > 1e-3f) object().setRotation(Quat::lookRotation(to));
}

void AmbientWalker::update() {
    if (route.size() < 2 || length_ <= 0) return;
    const float dt = engine().deltaTime();
    const Vec3 line = pointAt(along_);
    const SceneObject* hero = engine().findWithTag("Player");
    if (!hero) hero = engine().findWithTag("HeroCar");
    if (hero) {
        Vec3 to = hero->position() - line;
        to.y = 0;
        show(to.length() < showWithin);
    }
    if (!shown_) {
        // Out of sight nobody is in its way: it only walks on along its loop.
        waiting_ = false;
        waited_ = aside_ = 0;
        pace_ = std::max(speed, 0.0f);
        along_ = std::fmod(along_ + dir_ * pace_ * dt + length_, length_);
        return;
    }
    Vec3 fwd = (pointAt(along_ + dir_ * 0.5f) - line);
    fwd.y = 0;
    fwd = fwd.length() > 1e-4f ? fwd.normalized() : object().forward();
    // Aside: across its path, away from the middle of the loop (on a block's
    // pavement that is off the shop fronts, towards the kerb).
    Vec3 across{fwd.z, 0, -fwd.x};
    const Vec3 out = line - middle_;
    if (out.x * across.x + out.z * across.z < 0) across = across * -1.0f;
    // Measured from its line, not from where it stands aside: stepping off
    // the line does not clear the way by itself.
    waiting_ = someoneInTheWay(line, fwd);
    waited_ = waiting_ ? waited_ + dt : 0;
    if (waited_ > patience) {
        // Nobody stands that long in a person's way by chance: go the other way round.
        dir_ = -dir_;
        waited_ = 0;
    }
    // Stops in a step or two and sets off again gently.
    const float want = waiting_ ? 0 : std::max(speed, 0.0f);
    pace_ += std::clamp(want - pace_, -6 * dt, 2 * dt);
    aside_ += std::clamp((waiting_ ? sideStep : 0) - aside_, -1.2f * dt, 1.2f * dt);
    along_ = std::fmod(along_ + dir_ * pace_ * dt + length_, length_);
    const Vec3 at = pointAt(along_) + across * aside_;
    object().setPosition({at.x, line.y, at.z});
    if (animator_) animator_->setBool("Moving", pace_ > 0.2f);
    // Heading for a point a little ahead rounds the corners.
    Vec3 to = pointAt(along_ + dir_ * 0.8f) - pointAt(along_);
    to.y = 0;
    if (to.length() > 1e-3f)
        object().setRotation(Quat::slerp(object().rotation(), Quat::lookRotation(to), std::min(1.0f, 8 * dt)));
}

}  // namespace mecha
