#pragma once
// Base class of every component. A component is a plain class with public
// fields that scene data fills, lifecycle hooks that the frame loop calls (see
// FrameLoop.h for the order), and public operations that buttons and native
// callback messages bind to through its type description (Registry.h).
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/ObjectRef.h"
#include "platform/time/Sequence.h"

namespace mecha {

class SceneObject;
class Collider;
class Engine;
struct SceneData;
struct Pose;
struct ComponentType;

// Which per-frame hooks a class actually overrides, so the frame loop only walks
// components that have something to do.
enum HookBits : uint8_t { kHookUpdate = 1, kHookLateUpdate = 2, kHookFixedUpdate = 4 };

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    ObjectRef objectRef() const;
    const ComponentType* type() const { return type_; }
    // Its class's number (componentClassOf), 0 until it is attached.
    uint16_t componentClass() const { return class_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lifecycle. awake: the first time the object is active in the hierarchy
    // (at load for active objects). onEnable/onDisable: each time the component
    // becomes active-and-enabled or stops being so. start: once, before the
    // first update. onDestroy: when the object is freed, if awake ran.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    // Timed sequences owned by this component's object: they end when the object
    // is destroyed or deactivated. The sequence runs at once up to its first wait.
    SequenceId startSequence(Sequence sequence);
    void stopSequence(SequenceId id);
    void stopAllSequences();

    // Delayed and repeated calls on the game clock; they end with the object.
    // [delay, rate: game seconds, >= 0]
    void invoke(std::function<void()> fn, float delay);
    void invokeRepeating(std::function<void()> fn, float delay, float rate);
    void cancelInvoke();

private:
    friend class Engine;
    friend class FrameLoop;
    friend class ObjectTable;
    friend class Scheduler;
    friend class SceneObject;
    friend std::vector<SceneObject*> instantiateData(Engine&, const SceneData&, SceneObject*,
                                                     const Pose*);
    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    uint8_t hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not
    bool dead_ = false;
    bool doomed_ = false;          // its object is marked for removal
    bool runs_ = false;            // the per-frame hooks run: started, enabledCalled_, not doomed
    void refreshRuns() { runs_ = started_ && enabledCalled_ && !doomed_; }
    uint32_t sequences_ = 0;       // live sequences, so deactivation skips the scan when 0
    // Its class's place in the process's table of component classes (see
    // componentClassOf), given when it is attached to an object; 0 before.
    uint16_t class_ = 0;
};

// The number of the dynamic class of `c` in one table for the whole process,
// from 1; the first component of a class seen adds it. What the per-class
// lists of the object table are indexed by.
uint16_t componentClassOf(const Component& c);
// Classes in the table so far (numbers run 1 .. this - 1).
size_t componentClassCount();

namespace typecheck {
// -1 not known yet, 0 no, 1 yes: whether components of each class are a T.
template <class T> std::vector<int8_t>& verdicts() {
    static std::vector<int8_t> v;
    return v;
}
template <class T> bool learn(const Component* c, uint16_t k) {
    const bool yes = dynamic_cast<const T*>(c) != nullptr;
    if (k != 0) {
        auto& v = verdicts<T>();
        if (v.size() <= k) v.resize(size_t(k) + 1, -1);
        v[k] = yes ? 1 : 0;
    }
    return yes;
}
}  // namespace typecheck

// Whether `c` is a T (a Component class or an interface one mixes in). The
// answer is asked of the language once per class and T, then read from a
// table: lookups by type run in the frame's loops (the interface walk, hit
// tests, get<T>() on every element) where dynamic_cast's walk of the class
// tree for every component was a tenth of a large frame.
template <class T> inline bool isA(const Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return true;
    } else {
        const uint16_t k = c->componentClass();
        const auto& v = typecheck::verdicts<T>();
        if (k != 0 && k < v.size() && v[k] >= 0) [[likely]] return v[k] != 0;
        return typecheck::learn<T>(c, k);
    }
}
// `c` as a T, or nullptr.
template <class T> inline T* componentAs(Component* c) {
    if (!c || !isA<T>(c)) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);  // an interface mixed in: only on a hit
}
template <class T> inline const T* componentAs(const Component* c) {
    return componentAs<T>(const_cast<Component*>(c));
}

template <class T>
constexpr uint8_t hookMaskOf() {
    // &T::update names Component::update unless T (or a base between) declares it.
    uint8_t m = 0;
    if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
    if (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
    return m;
}

}  // namespace mecha
