#pragma once

#include <SDL.h>

// SDL events as the platform would deliver them.

// A mouse event at (x, y): motion (no button held), or a press or release of the button
// (left by default) with its state.
SDL_Event sdlMouseEvent(Uint8 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT);
// A key press or release with its symbol, character and modifiers (SDLMod flags).
SDL_Event sdlKeyEvent(Uint8 type, SDLKey sym, Uint16 unicode, int mod = KMOD_NONE);
