/*
 * Turns SDL events into the game's own input events and keeps the connected game pads open. The
 * two halves share no state: translateSdlEvent works from its arguments and SDL's current mouse
 * position, while SdlPads owns the open controller handles, keyed by instance id. SDL sends a
 * pad's button and axis events only once the pad is open, so SdlPads::handle has to see the added
 * event before translateSdlEvent gets anything from that pad. A removed event matters to both: one
 * closes the handle, the other tells Input.
 */
#include "platform/input/SdlInput.h"

#include <string>

#include "platform/log/Log.h"

namespace mecha {

// On false, out is left untouched, so callers must test the result before reading it.
bool padButtonFromSdl(Uint8 b, PadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = PadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = PadButton::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DPadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DPadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DPadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DPadRight; return true;
        default: return false;
    }
}

SdlPads::~SdlPads() {
    // Handles are closed before the subsystem that owns them stops. For the same reason this
    // object must be destroyed before SDL_Quit runs.
    for (auto& [id, c] : open_) SDL_GameControllerClose(c);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlPads::init() {
    // SDL counts subsystem starts, and the destructor undoes just one, so call this once per
    // object.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        logError(std::string("no game pads: ") + SDL_GetError());
        return false;
    }
    started_ = true;
    return true;
}

void SdlPads::handle(const SDL_Event& e) {
    if (!started_) return;
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // cdevice.which is a device index here, an instance id everywhere else.
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c) {
            logError(std::string("cannot open game pad: ") + SDL_GetError());
            return;
        }
        // The device index shifts as pads come and go; the instance id stays with this connection,
        // and later events carry it.
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (open_.count(id)) {
            // Opening an open pad again returns the same handle with its reference count raised,
            // so this close drops only the extra reference and the stored handle stays valid.
            SDL_GameControllerClose(c);  // already open: SDL reports some pads twice
            return;
        }
        open_[id] = c;
        const char* name = SDL_GameControllerName(c);
        logLine(std::string("game pad connected: ") + (name ? name : "unnamed"));
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        // A pad that failed to open was never stored, so its removal finds nothing here.
        auto it = open_.find(e.cdevice.which);
        if (it == open_.end()) return;
        SDL_GameControllerClose(it->second);
        open_.erase(it);
        logLine("game pad disconnected");
    }
}

Key keyFromSdl(SDL_Keycode k) {
    // Relies on Key listing A to Z, and Num0 to Num9 below, without gaps and in order: SDLK_c is 2
    // past SDLK_a and gives Key::A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Escape;  // the phone's back button
        case SDLK_RETURN: return Key::Return;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_F1: return Key::F1;
        case SDLK_F2: return Key::F2;
        case SDLK_F12: return Key::F12;
        default: return Key::Unknown;
    }
}

// When the result is false, out may already have been overwritten, as with an unmapped key, so it
// must not be used.
bool translateSdlEvent(const SDL_Event& e, int windowW, int windowH, int drawW, int drawH, InputEvent& out) {
    // Scales window units to drawable pixels and flips y, since SDL counts down from the top and
    // the game up from the bottom. With an 800x600 window and a 1600x1200 drawable, a click at
    // (100, 50) becomes (200, 1100). A zero window size falls back to a scale of 1 instead of
    // dividing by zero.
    const float sx = windowW > 0 ? float(drawW) / float(windowW) : 1, sy = windowH > 0 ? float(drawH) / float(windowH) : 1;
    auto mousePos = [&](int x, int y) { return Vec2{float(x) * sx, float(drawH) - float(y) * sy}; };
    switch (e.type) {
        case SDL_QUIT: out.type = InputEvent::Type::Quit; return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key makes SDL repeat the down event; only the first press passes.
            if (e.key.repeat) return false;
            out = e.type == SDL_KEYDOWN ? InputEvent::keyDown(keyFromSdl(e.key.keysym.sym)) : InputEvent::keyUp(keyFromSdl(e.key.keysym.sym));
            return out.key != Key::Unknown;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's copies of them as mouse events are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            // The mouse is pointer 0; finger ids start at 1, so the two never mix.
            out = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::pointerDown(0, mousePos(e.button.x, e.button.y))
                                                : InputEvent::pointerUp(0, mousePos(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            out = InputEvent::pointerMove(0, mousePos(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEWHEEL: {
            int x, y;
            // The wheel event's x and y are scroll amounts, so the position is asked from SDL
            // separately.
            SDL_GetMouseState(&x, &y);
            out = InputEvent::wheelAt(mousePos(x, y), float(e.wheel.y));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int id = 1 + int(e.tfinger.fingerId & 0xffff);
            // Finger positions arrive as fractions of the window, so they scale by the drawable
            // directly: y 0.25 on a height of 1200 gives 900 from the bottom.
            Vec2 p{e.tfinger.x * float(drawW), (1 - e.tfinger.y) * float(drawH)};
            out = e.type == SDL_FINGERDOWN ? InputEvent::pointerDown(id, p)
                  : e.type == SDL_FINGERUP ? InputEvent::pointerUp(id, p)
                                           : InputEvent::pointerMove(id, p);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (!padButtonFromSdl(e.cbutton.button, b)) return false;
            out = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::padDown(e.cbutton.which, b)
                                                     : InputEvent::padUp(e.cbutton.which, b);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // The raw range is lopsided, -32768 to 32767; a divisor per side makes both ends
            // exactly -1 and 1.
            float v = e.caxis.value >= 0 ? float(e.caxis.value) / 32767.0f : float(e.caxis.value) / 32768.0f;
            PadAxis a;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: a = PadAxis::LeftX; break;
                case SDL_CONTROLLER_AXIS_LEFTY: a = PadAxis::LeftY; v = -v; break;  // SDL's y is down
                case SDL_CONTROLLER_AXIS_RIGHTX: a = PadAxis::RightX; break;
                case SDL_CONTROLLER_AXIS_RIGHTY: a = PadAxis::RightY; v = -v; break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: a = PadAxis::LeftTrigger; break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: a = PadAxis::RightTrigger; break;
                default: return false;
            }
            out = InputEvent::padAxisMove(e.caxis.which, a, v);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            out = InputEvent::padRemoved(e.cdevice.which);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return false;
            out.type = InputEvent::Type::Resize;
            // The size comes from the arguments, because the event itself holds window units. The
            // caller must therefore read the drawable size anew before translating this event.
            out.width = drawW;
            out.height = drawH;
            return true;
        default: return false;
    }
}

}  // namespace mecha
