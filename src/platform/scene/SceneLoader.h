#pragma once
// Scenes and templates as data. A scene file (assets/scenes/NAME.json) is
//   { "objects": [ OBJECT, ... ] }
// a template file (assets/prefabs/NAME.json) is one OBJECT, and an OBJECT is
//   { "name": "Enemy", "tag": "Enemy", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z] or s,
//     "components": [ { "type": "EnemyPatrol", "enabled": true, "speed": 3.5, ... } ],
//     "children": [ OBJECT, ... ] }
// or a placed template with overrides:
//   { "template": "LevelIcon", "name": "Level3", "position": [...],
//     "set": { "": { "LevelIcon": { "level": 3 } }, "Label": { "Text": { "text": "3" } } },
//     (a component's "enabled" can be set there too: { "": { "Rigidbody": { "enabled": false } } })
//     "components": [...], "children": [...] }
// References name objects by path: "/Canvas/Levels/Level3" from the top of the
// file (in a template file, the template itself is the one top object), "." for
// the object that holds the field, "Label/Icon" relative to it. Templates are
// named by file ("LevelIcon"), assets by name.
//
// The loader is strict: an unknown key, type or field, a wrong value type or a
// dangling reference is a LoadError naming the file, the object's path and the
// field. Compiled files are cached; instantiating one only creates objects and
// runs the precompiled field setters.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/Registry.h"

namespace mecha {

// Objects nest at most this many levels deep, counting the objects of placed
// templates (a scene's top objects are level 1).
constexpr int kMaxObjectDepth = 32;
// Scene and template files are read whole; the build list names a few scenes.
constexpr size_t kMaxSceneFileBytes = size_t(64) << 20;
constexpr size_t kMaxBuildListBytes = size_t(64) << 10;
// Positions are within this many metres (or interface pixels) of their parent;
// scales within +-kMaxScale. Other numbers obey codec::kMaxNumber.
constexpr double kMaxCoordinate = 1e5;
constexpr double kMaxScale = 1e4;

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SceneData {
    struct FieldSet {
        const FieldDesc* field;
        Setter set;
        int base;  // where the file that wrote the value starts in the node list
    };
    struct ComponentData {
        const ComponentType* type;
        bool enabled = true;
        std::vector<FieldSet> sets;
    };
    struct Node {
        std::string name;
        std::string tag = "Untagged";
        bool active = true;
        Vec3 position{};
        Quat rotation{};
        Vec3 scale{1, 1, 1};
        int parent = -1;  // index in nodes, always lower than the node's own
        std::vector<ComponentData> components;
    };
    std::string file;
    std::vector<Node> nodes;  // depth first, parents before children
};

// Compiles a scene file or a template file. Throws LoadError.
std::shared_ptr<const SceneData> compileSceneFile(const std::string& assetDir, const std::string& path);
std::shared_ptr<const SceneData> compileSceneText(const std::string& assetDir, const std::string& fileName,
                                                  const std::string& text, bool isTemplate);
// The template of that name under assetDir/prefabs, compiled once per run.
Template loadTemplate(const std::string& assetDir, const std::string& name);
void clearTemplateCache();
// The build list: assetDir/scenes/build.json, { "scenes": ["MainMenu", ...] }.
std::vector<std::string> loadBuildList(const std::string& assetDir);
// The same from its text; fileName starts the messages. Throws LoadError.
std::vector<std::string> parseBuildList(const std::string& text, const std::string& fileName);

// Creates the objects of `data` dormant (roots under `parent`, the first root at
// the given pose when `pose` is set), fills their fields and returns them in
// node order. The caller brings them to life (Engine::bringToLife).
struct Pose {
    Vec3 position;
    Quat rotation;
};
std::vector<SceneObject*> instantiateData(Engine& engine, const SceneData& data, SceneObject* parent,
                                          const Pose* pose);

}  // namespace mecha
