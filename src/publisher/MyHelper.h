#pragma once
// Shared instances: the live component of a class in the loaded scenes, or, when
// there is none, a new one on an object named after the class that survives
// scene loads. Nothing is cached; each call searches again, so an instance that
// a scene places itself is found as long as it lives.
#include "platform/scene/Registry.h"

namespace mecha {

struct MyHelper {
    template <class T>
    static T& Create(const char* className) {
        if (T* found = engine().findObjectOfType<T>()) return *found;
        SceneObject* o = engine().create(className);
        engine().dontDestroyOnLoad(o);
        return *o->add<T>();
    }
};

}  // namespace mecha
