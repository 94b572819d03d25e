#pragma once
namespace mecha {
class Engine;
// Registers every component type the game's scenes may name: the engine's own
// and the game's. Safe to call more than once.
void registerAllComponents();
// The game's start of a run, before its first frame: the advert bridge's object
// is made now, so a message the native host sends early (CanShowSp) finds it.
void startGame(Engine& engine);
}  // namespace mecha
