#pragma once
namespace mecha {
// Registers the engine's own component types (interface toolkit, rendering,
// physics, audio ...) under the names scene files use. Once per process; the
// runtime calls it, and calling it again does nothing.
void registerPlatformComponents();
}  // namespace mecha
