#pragma once
// SDL events into our input events. windowW/H: the window in SDL's units;
// drawW/H: the drawable in pixels (they differ on high-density screens).
#include <SDL.h>

#include "platform/input/Input.h"

namespace mecha {

Key keyFromSdl(SDL_Keycode key);
// False for events the game does not use.
bool translateSdlEvent(const SDL_Event& e, int windowW, int windowH, int drawW, int drawH, InputEvent& out);

}  // namespace mecha
