#pragma once
// The screens' components (main menu, level select, loading screens), registered under their class names.
namespace mecha {
class Registry;
void registerScreenComponents(Registry& r);
}  // namespace mecha
