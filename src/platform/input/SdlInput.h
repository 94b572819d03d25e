#pragma once
// SDL events into our input events. windowW/H: the window in SDL's units;
// drawW/H: the drawable in pixels (they differ on high-density screens).
#include <SDL.h>

#include <map>

#include "platform/input/Input.h"

namespace mecha {

Key keyFromSdl(SDL_Keycode key);
// False for events the game does not use. Pad events carry SDL's instance id.
bool translateSdlEvent(const SDL_Event& e, int windowW, int windowH, int drawW, int drawH, InputEvent& out);
bool padButtonFromSdl(Uint8 button, PadButton& out);

// Game pads through SDL's game-controller API. A pad is opened when SDL reports
// it added (the ones present at start are reported the same way) and closed
// when it is pulled out; Input forgets the pulled pad's presses by itself.
class SdlPads {
public:
    SdlPads() = default;
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;
    ~SdlPads();
    // False (and a log line) when the subsystem does not start: play goes on
    // with keys and touches.
    bool init();
    void handle(const SDL_Event& e);
    int count() const { return int(open_.size()); }

private:
    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
};

}  // namespace mecha
