#pragma once
// The cross-promotion's components, registered under their class names.
namespace mecha {
class Registry;
void registerCrossPromoComponents(Registry& r);
}  // namespace mecha
