/*
 * Implements the object tree: references, tags, active state, parenting, transforms and
 * components. Two values are derived from the parent and cached: whether an object is active in
 * the hierarchy, and its world transform. The first is pushed down the tree at once by
 * refreshActive, with the engine told of each flip; the second is only marked stale on a change
 * and worked out again by refreshWorld. Code that changes a local value or a parent link must go
 * through the setters here, or the caches below it stay out of date.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"

namespace mecha {

SceneObject* ObjectRef::get() const {
    // Generation 0 marks a reference that was never set; without an engine nothing can be looked
    // up.
    if (generation == 0 || !Engine::exists()) return nullptr;
    return Engine::current().resolve(*this);
}

void show(ObjectRef object, bool on) {
    if (SceneObject* o = object.get()) o->setActive(on);
}

SceneObject::~SceneObject() = default;

void SceneObject::setTag(std::string tag) {
    if (tag == tag_) return;
    // The engine is told after the new tag is in place and gets the old one separately, so it can
    // see both.
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (engine_) engine_->tagChanged(this, old);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // An object that is not live only records the flag. A top object counts as having an active
    // parent.
    if (live_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
    if (parent_ && parent_->destroying_ && engine_) engine_->destroy(this);  // it goes with its new parent
}

// Walks the subtree after a change of the active flag; objects whose effective
// state flips get their components' onEnable/onDisable (and awake, the first time).
void SceneObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // The children depend only on this object's effective state, so if that did not change,
    // nothing below can have.
    if (now == activeInHierarchy_) {
        return;
    }
    // Set before the engine is told, so that hooks reading or changing the state see the new
    // value.
    activeInHierarchy_ = now;
    if (now) {
        engine_->objectActivated(this);
    } else {
        engine_->objectDeactivated(this);
    }
    // A hook may have switched this object back: the nested change has walked
    // the children already, so they follow where the object ended up.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

SceneObject* SceneObject::child(std::string_view name) const {
    for (auto* c : children_)
        if (c->name_ == name && !c->destroying_) return c;
    return nullptr;
}

// Always relative to this object: a leading slash is just an empty segment and is skipped. ".."
// has no special meaning here and is looked up as a name. An empty path returns the object itself.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (seg.empty() || seg == ".") continue;
        at = at->child(seg);
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
    std::string p;
    for (const SceneObject* o = this; o; o = o->parent_) p = "/" + o->name_ + p;
    return p;
}

// With keepWorld the world position and rotation are kept by computing new local ones; the scale
// is not adjusted. Without it the local values stay and the object moves with its new parent.
void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // A parent from this object's own subtree would close a loop, and every walk up the parents,
    // such as root, would never end.
    for (SceneObject* p = parent; p; p = p->parent_) assert(p != this && "an object cannot be its own ancestor");
    // Read before the link changes, while they still follow from the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    markWorldStale();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
    }
    if (live_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
    if (parent_ && parent_->destroying_ && engine_) engine_->destroy(this);  // it goes with its new parent
}

void SceneObject::markWorldStale() {
    // Relies on a rule: below a stale object everything is stale already. It keeps repeated
    // changes to a large subtree cheap.
    if (worldStale_) return;
    worldStale_ = true;
    tellDrawWatchers();
    for (auto* c : children_) c->markWorldStale();
}

void SceneObject::refreshWorld() const {
    if (!parent_) {
        world_ = {localPosition_, localRotation_, localScale_};
    } else {
        const WorldTransform& p = parent_->world();
        // Scale, then rotate, then move: with an unrotated parent at x 10 and scale 2, local x 1
        // lands at 12.
        world_.position = p.rotation.rotate(mecha::scale(localPosition_, p.scale)) + p.position;
        // Normalized so that rounding errors do not build up through deep trees.
        world_.rotation = (p.rotation * localRotation_).normalized();
        world_.scale = mecha::scale(p.scale, localScale_);
    }
    worldStale_ = false;
}

void SceneObject::setLocalPosition(Vec3 local) {
    localPosition_ = local;
    markWorldStale();
}

void SceneObject::setLocalRotation(Quat local) {
    localRotation_ = local;
    markWorldStale();
}

void SceneObject::setLocalScale(Vec3 local) {
    localScale_ = local;
    markWorldStale();
}

void SceneObject::setPosition(Vec3 world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

void SceneObject::setRotation(Quat world) {
    // For a unit quaternion the conjugate is the inverse, so this takes the parent's rotation off
    // from the left.
    setLocalRotation(parent_ ? (parent_->rotation().conjugate() * world).normalized() : world);
}

Vec3 SceneObject::transformPoint(Vec3 local) const {
    Vec3 p = rotation().rotate(mecha::scale(local, lossyScale()));
    return p + position();
}

Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
    Vec3 d = rotation().conjugate().rotate(world - position());
    Vec3 s = lossyScale();
    // Undoes transformPoint: world x 12 under the parent at 10 with scale 2 gives 1. An axis
    // scaled to 0 has no inverse and yields 0 instead of a division by zero.
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

// Takes ownership; c must not be null. The back pointer, hooks, type and class are filled in
// before the engine hears of the component.
Component* SceneObject::attach(std::unique_ptr<Component> c, uint8_t hooks, const ComponentType* type) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->hooks_ = hooks;
    raw->type_ = type ? type : registry().typeOf(raw);
    raw->class_ = componentClassOf(*raw);
    components_.push_back(std::move(c));
    if (engine_) engine_->componentAttached(raw);
    return raw;
}

// Shifts the whole subtree and records a reference to each object. Calls add up: 3 and then 4
// gives 7, with the object listed twice.
void addDrawOffset(SceneObject& object, Vec3 by, std::vector<ObjectRef>& shifted) {
    object.drawOffset = object.drawOffset + by;
    object.tellDrawWatchers();
    shifted.push_back(object.ref());
    for (SceneObject* c : object.children()) addDrawOffset(*c, by, shifted);
}

// Resets the offsets to zero rather than subtracting, so an object listed twice does no harm;
// references that no longer resolve are skipped.
void clearDrawOffsets(std::vector<ObjectRef>& shifted) {
    for (ObjectRef r : shifted)
        if (SceneObject* o = r.get()) {
            o->drawOffset = {};
            o->tellDrawWatchers();
        }
    shifted.clear();
}

}  // namespace mecha
