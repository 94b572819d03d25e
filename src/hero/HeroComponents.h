#pragma once
// The hero's components (abilities, stats), registered under their class names.
namespace mecha {
class Registry;
void registerHeroComponents(Registry& r);
}  // namespace mecha
