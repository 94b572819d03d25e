#pragma once
// The object table: owns every SceneObject of one engine, hands out
// generational handles to them, and answers lookups by tag, name and path.
//
// Contract:
// - Objects live in slots; a handle (ObjectRef) names a slot and its
//   generation, so a handle to a freed object reads null, never a new one.
//   Slot 0 stays empty: a zero handle is null. A slot whose generation would
//   wrap is retired.
// - place() makes an object in the dark (no hooks); the engine brings it to life.
// - mark() marks an object and everything under it for removal; lookups skip
//   marked objects from then on. Nothing is freed until free(), and freeing
//   costs one pass per list touched, whatever the number of dying objects.
// - Every component attached to a placed object is in the list of its class
//   (componentClassOf) from its attach until its object is freed, so a search
//   by type costs what the components of that type cost, not what the scene
//   does.
// - Lookups see active objects only, except findPath, all() and byClass().
// It calls no lifecycle hook (the engine does). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/ObjectRef.h"

namespace mecha {

class Component;
class Engine;
class SceneObject;

class ObjectTable {
public:
    explicit ObjectTable(uint32_t engineId);
    ~ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    SceneObject* resolve(ObjectRef ref) const;
    // A new object under `parent` (or at the top), not yet live. One placed
    // under a marked parent is marked too.
    SceneObject* place(Engine& engine, std::string name, SceneObject* parent);

    // Removal in two steps: mark now, free at a safe point.
    void mark(SceneObject* o);
    // Marked objects in marking order; marking during a walk of it appends.
    const std::vector<SceneObject*>& marked() const { return marked_; }
    // Hands over the marked list (the engine runs their hooks and tells the
    // other parts first), then free() releases them.
    std::vector<SceneObject*> takeMarked();
    void free(const std::vector<SceneObject*>& dying);

    // A component was attached to one of the table's objects.
    void enlist(Component* c);
    // Components by class number, each list in attach order; list 0 holds
    // those of classes left unnumbered. Marked objects' ones stay until freed.
    const std::vector<std::vector<Component*>>& byClass() const { return byClass_; }

    // The object's tag changed from oldTag.
    void retag(SceneObject* o, const std::string& oldTag);

    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // By name, or by path from the top when it starts with '/'.
    SceneObject* find(std::string_view nameOrPath) const;
    // Path lookup that also sees inactive objects.
    SceneObject* findPath(std::string_view path) const;
    std::vector<SceneObject*> roots() const;
    // Live objects in creation order, marked ones included until freed.
    const std::vector<SceneObject*>& all() const { return objects_; }
    size_t count() const { return liveCount_; }

private:
    struct Slot {
        std::unique_ptr<SceneObject> object;
        uint32_t generation = 1;
    };
    uint32_t engineId_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t liveCount_ = 0;
    std::vector<SceneObject*> objects_;  // live objects in creation order
    std::unordered_map<std::string, std::vector<SceneObject*>> byTag_;
    std::vector<std::vector<Component*>> byClass_;
    uint64_t lastSerial_ = 0;
    std::vector<SceneObject*> marked_;
};

}  // namespace mecha
