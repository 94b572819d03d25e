#pragma once
// Weak handles to scene objects and their components. A handle is an index into
// the runtime's object table plus the generation of that slot; once the object
// is destroyed (at the end of the frame in which destroy() was called) the slot's
// generation moves on and every old handle reads as empty. Zero is null.
// The handle also carries the id of the engine that made it: a handle kept
// from an earlier engine (a test's previous run, a static left over) never
// resolves in a later one, even where that engine reuses the slot.
#include <cstdint>

namespace mecha {

class SceneObject;
class Component;

struct ObjectRef {
    uint32_t index = 0;
    uint32_t generation = 0;
    uint32_t engine = 0;  // Engine::id() of the engine that made it

    SceneObject* get() const;  // nullptr once the object is gone
    SceneObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef&) const = default;
};

// Switches the object on or off; a handle whose object is gone is left alone.
void show(ObjectRef object, bool on);

// A component on a scene object. Components live exactly as long as their
// object, so the object's handle guards the pointer.
template <class T>
struct Ref {
    ObjectRef object;
    T* ptr = nullptr;

    Ref() = default;
    Ref(ObjectRef o, T* p) : object(o), ptr(p) {}
    T* get() const { return object.get() ? ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
};

}  // namespace mecha
