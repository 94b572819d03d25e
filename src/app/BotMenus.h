#pragma once
// The QA bot's walk through the screens outside the level (app/Autoplay.h):
// it agrees to the launch's privacy notice, presses play on the main menu and
// in the shop, and picks the level it plays next on level select. The loading
// screens lead on by themselves.
#include <string>

namespace mecha {

class Engine;

namespace bot {

class Fingers;

// One frame on the menu screen `scene`, shown for `shownFor` real seconds;
// `level` is the level to pick on level select.
void walkMenus(Engine& engine, Fingers& fingers, const std::string& scene, double shownFor, int level);

}  // namespace bot
}  // namespace mecha
