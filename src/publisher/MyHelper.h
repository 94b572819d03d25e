#pragma once
// Shared instances: the live component of a class in the loaded scenes, or, when
// there is none, a new one on an object named after the class that survives
// scene loads. Nothing is cached; each call searches again, so an instance that
// a scene places itself is found as long as it lives.
#include <string_view>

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

    // The first object named `name` below `root`: a direct child (or a path of
    // children, "领取/双倍领取") when there is one, otherwise the same search in
    // each child in order, depth first. Inactive objects are found too; null if
    // none matches.
    static SceneObject* FindChild(SceneObject* root, std::string_view name) {
        if (!root) return nullptr;
        if (SceneObject* direct = root->findChild(name)) return direct;
        for (SceneObject* c : root->children())
            if (SceneObject* found = FindChild(c, name)) return found;
        return nullptr;
    }
    template <class T>
    static T* FindChild(SceneObject* root, std::string_view name) {
        SceneObject* o = FindChild(root, name);
        return o ? o->get<T>() : nullptr;
    }
};

}  // namespace mecha
