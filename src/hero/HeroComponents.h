#pragma once
// The hero abilities' components, registered by the names scenes use.
namespace mecha {
class Registry;
void registerHeroComponents(Registry& r);
}  // namespace mecha
