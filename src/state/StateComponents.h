#pragma once
// The components of the game's state (the chosen robot, what outlives a scene), registered under their class names.
namespace mecha {
class Registry;
void registerStateComponents(Registry& r);
}  // namespace mecha
