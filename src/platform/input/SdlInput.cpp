#include "platform/input/SdlInput.h"

namespace mecha {

Key keyFromSdl(SDL_Keycode k) {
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

bool translateSdlEvent(const SDL_Event& e, int windowW, int windowH, int drawW, int drawH, InputEvent& out) {
    const float sx = windowW > 0 ? float(drawW) / float(windowW) : 1, sy = windowH > 0 ? float(drawH) / float(windowH) : 1;
    auto mousePos = [&](int x, int y) { return Vec2{float(x) * sx, float(drawH) - float(y) * sy}; };
    switch (e.type) {
        case SDL_QUIT: out.type = InputEvent::Type::Quit; return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return false;
            out = e.type == SDL_KEYDOWN ? InputEvent::keyDown(keyFromSdl(e.key.keysym.sym)) : InputEvent::keyUp(keyFromSdl(e.key.keysym.sym));
            return out.key != Key::Unknown;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's copies of them as mouse events are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            out = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::pointerDown(0, mousePos(e.button.x, e.button.y))
                                                : InputEvent::pointerUp(0, mousePos(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            out = InputEvent::pointerMove(0, mousePos(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEWHEEL: {
            int x, y;
            SDL_GetMouseState(&x, &y);
            out = InputEvent::wheelAt(mousePos(x, y), float(e.wheel.y));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int id = 1 + int(e.tfinger.fingerId & 0xffff);
            Vec2 p{e.tfinger.x * float(drawW), (1 - e.tfinger.y) * float(drawH)};
            out = e.type == SDL_FINGERDOWN ? InputEvent::pointerDown(id, p)
                  : e.type == SDL_FINGERUP ? InputEvent::pointerUp(id, p)
                                           : InputEvent::pointerMove(id, p);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return false;
            out.type = InputEvent::Type::Resize;
            out.width = drawW;
            out.height = drawH;
            return true;
        default: return false;
    }
}

}  // namespace mecha
