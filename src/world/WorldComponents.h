#pragma once
// The world's components (enemies, pick-ups, missions, stories) and the story's portraits, registered under their class names.
namespace mecha {
class Registry;
void registerWorldComponents(Registry& r);
}  // namespace mecha
