#pragma once
// The level's components, registered under their class names.
namespace mecha {
class Registry;
void registerLevelComponents(Registry& r);
}  // namespace mecha
