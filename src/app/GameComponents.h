#pragma once
namespace mecha {
// Registers every component type the game's scenes may name: the engine's own
// and the game's. Safe to call more than once.
void registerAllComponents();
}  // namespace mecha
