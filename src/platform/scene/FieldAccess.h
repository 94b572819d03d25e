#pragma once
// A component's described fields read and written by name while the game runs,
// in the values a scene file writes (QA scenario scripts, tools):
//
//   Component* c = findComponent(*engine.findPath("/Canvas/Title"), "Text");
//   nlohmann::json v;  std::string error;
//   readField(*c, "fontSize", v, error);          // v == 32
//   writeField(*c, "text", "机甲城市", error);       // as "text": "机甲城市" in a scene
//
// Reading gives numbers, true/false, texts, [x, y, z] and [r, g, b, a] arrays,
// objects as their path ("/Canvas/Play", null when empty or gone) and bindings
// as {"target", "call", "arg"}. Writing compiles the value exactly as the scene
// loader does, with its checks and messages (words of a word field, references
// by path to objects of the right type, integer range); a value the loader would
// refuse is refused here and the field keeps its value. Main thread only.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace mecha {

class Component;
class SceneObject;

// The object's first component registered under that type name ("Text",
// "LevelManager"), or nullptr.
Component* findComponent(const SceneObject& object, std::string_view typeName);

// False with `error` when the component's type describes no such field.
bool readField(const Component& component, std::string_view field, nlohmann::json& out, std::string& error);
bool writeField(Component& component, std::string_view field, const nlohmann::json& value, std::string& error);

}  // namespace mecha
