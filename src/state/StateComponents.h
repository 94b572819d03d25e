#pragma once
// The components of the game's state and its loading screens, registered under their class names.
namespace mecha {
class Registry;
void registerStateComponents(Registry& r);
}  // namespace mecha
