#pragma once
// The robot shop's components, registered under their class names.
namespace mecha {
class Registry;
void registerShopComponents(Registry& r);
}  // namespace mecha
