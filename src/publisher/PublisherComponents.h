#pragma once
// The publisher's components (adverts, consent and compliance screens), registered under their class names.
namespace mecha {
class Registry;
void registerPublisherComponents(Registry& r);
}  // namespace mecha
