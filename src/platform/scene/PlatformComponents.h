#pragma once
namespace mecha {
// Registers the engine's own component types (interface toolkit, rendering,
// physics, audio ...) under the names scene files use.
void registerPlatformComponents();
}  // namespace mecha
