#pragma once
// A scene object: name, tag, active flag, a place in the hierarchy, a transform
// and its components. Objects are owned by the runtime (Engine); hold them across
// frames through ObjectRef, never by raw pointer.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/ObjectRef.h"

namespace mecha {

class Engine;
struct SceneData;
struct Pose;

class alignas(64) SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    ObjectRef ref() const { return self_; }
    // Rises with every object the engine places: creation order, the order of
    // the engine's object list.
    uint64_t serial() const { return serial_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // Marked by destroy(); freed at the end of the frame. Lookups skip it already.
    bool destroying() const { return destroying_; }
    bool keepAlive() const { return keepAlive_; }

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    // This object is `root` or lies somewhere below it.
    bool isWithin(const SceneObject* root) const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (o == root) return true;
        return false;
    }
    SceneObject* root();
    const std::vector<SceneObject*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    SceneObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    SceneObject* child(std::string_view name) const;
    // "Body/Arm/Hand": children by name, one step per segment.
    SceneObject* findChild(std::string_view path) const;
    // Path from the scene's top, "/Canvas/Levels/Level3".
    std::string path() const;
    // keepWorld: keep the world position and rotation (local ones change).
    void setParent(SceneObject* parent, bool keepWorld = true);

    // Transform. Local values are relative to the parent. The world values are
    // cached: a change to a local value (or to the parent) marks this object and
    // its subtree stale, and the next read recomputes from the nearest fresh
    // ancestor. Reading a world value of an unchanged object costs the same at
    // any depth, which is what gathering thousands of static city meshes needs.
    // These are the simulated values; nothing drawn-only is ever written here.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(Vec3 local);
    void setLocalRotation(Quat local);
    void setLocalScale(Vec3 local);
    Vec3 position() const { return world().position; }
    void setPosition(Vec3 world);
    Quat rotation() const { return world().rotation; }
    void setRotation(Quat world);
    Vec3 lossyScale() const { return world().scale; }
    Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
    Vec3 right() const { return rotation().rotate({1, 0, 0}); }
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // Render only: how far (world metres) this object is drawn from where it
    // is this frame. The facilities that smooth motion between physics steps
    // set it for a moving object and every object under it just before the
    // frame is gathered, and clear it when the next frame starts; the gather
    // adds it to position(). Nothing else reads it, and the transform above is
    // never moved for drawing, so gameplay, onDestroy hooks and scene loads see
    // simulated positions only.
    // Written only by addDrawOffset and clearDrawOffsets, which tell the
    // object's watchers (below).
    Vec3 drawOffset{};
    Vec3 drawnPosition() const { return position() + drawOffset; }

    // Watching where an object is drawn. A component that keeps a copy of
    // its object's drawn place (the renderer's cached bounds) counts itself
    // in with watchDrawnPlace(this, +1) and out with (this, -1); while any is counted, the
    // process's one drawnPlaceChanged hook hears of the object each time its
    // world transform goes stale (it or an ancestor moved, turned, scaled or
    // was reparented), its draw offset changes or it is marked for removal.
    // A transform going stale reaches every fresh object below it (stale
    // implies stale below), so no change is missed.
    // The hook is given the object and, when only one component watches it,
    // that component (nullptr when several do: the hook finds them).
    void watchDrawnPlace(Component* watcher, int delta) {
        drawWatchers_ = uint16_t(int(drawWatchers_) + delta);
        // Down from two to one, which one is left is not known here: the hook finds it.
        drawWatcher_ = drawWatchers_ == 1 && delta > 0 ? watcher : nullptr;
    }
    static inline void (*drawnPlaceChanged)(SceneObject&, Component* soleWatcher) = nullptr;
    void tellDrawWatchers() {
        if (drawWatchers_ && drawnPlaceChanged) drawnPlaceChanged(*this, drawWatcher_);
    }

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // By type, through the table of class answers (isA in Component.h), not
    // dynamic_cast: these run for every element of the interface each frame.
    template <class T> T* get() const {
        for (auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T> T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = get<T>()) return t;
        for (auto* c : children_)
            if (T* t = c->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* getInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->get<T>()) return t;
        return nullptr;
    }
    template <class T> Ref<T> refTo() const { return Ref<T>(self_, get<T>()); }
    // Adds a component of a registered type (or any Component class) at run time;
    // its awake/onEnable run at once when the object is active.
    template <class T> T* add() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        attach(std::move(c), hookMaskOf<T>(), nullptr);
        return raw;
    }
    Component* attach(std::unique_ptr<Component> c, uint8_t hooks, const ComponentType* type);

private:
    friend class Engine;
    friend class ObjectTable;
    friend class Scheduler;
    friend class Component;
    friend std::vector<SceneObject*> instantiateData(Engine&, const SceneData&, SceneObject*,
                                                     const Pose*);
    SceneObject() = default;
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        for (auto* c : children_) c->collectInChildren<T>(out, includeInactive);
    }
    void refreshActive(bool parentActive);

    struct WorldTransform {
        Vec3 position;
        Quat rotation;
        Vec3 scale{1, 1, 1};
    };
    const WorldTransform& world() const {
        if (worldStale_) refreshWorld();
        return world_;
    }
    void refreshWorld() const;
    void markWorldStale();

    // What the frame's gather reads of every drawn object comes first, with
    // drawOffset (the first member), inside the object's first cache line: a
    // city of 200,000 meshes is read one line per object, not three.
    // Stale implies every descendant is stale too, so marking stops at the
    // first object already marked.
    mutable WorldTransform world_;
    mutable bool worldStale_ = true;
    bool destroying_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // false until the object is placed and activated
    bool keepAlive_ = false;
    uint16_t drawWatchers_ = 0;
    Component* drawWatcher_ = nullptr;  // the only watcher, when there is one
    Engine* engine_ = nullptr;
    ObjectRef self_;
    uint64_t serial_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool live_ = false;  // placed in the world: lifecycle hooks run
};

// Shifts how `object` and everything under it are drawn by `by` (see
// SceneObject::drawOffset) and notes each object shifted in `shifted`, so that
// the shift can be cleared with clearDrawOffsets().
void addDrawOffset(SceneObject& object, Vec3 by, std::vector<ObjectRef>& shifted);
void clearDrawOffsets(std::vector<ObjectRef>& shifted);

}  // namespace mecha
