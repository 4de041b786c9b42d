/*
 * Builds zero-initialised SDL 1.2 events, so every field these functions do not set stays zero.
 */
#include "SdlEvents.h"

SDL_Event sdlMouseEvent(Uint8 type, int x, int y, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    // Only the motion fields are filled for motion; any other type is treated as a button event.
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = static_cast<Uint16>(x);
        event.motion.y = static_cast<Uint16>(y);
    } else {
        event.button.button = button;
        // The state follows the type: any type other than SDL_MOUSEBUTTONDOWN counts as a release.
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
    }
    return event;
}

SDL_Event sdlKeyEvent(Uint8 type, SDLKey sym, Uint16 unicode, int mod) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    event.key.keysym.unicode = unicode;
    event.key.keysym.mod = static_cast<SDLMod>(mod);
    return event;
}
