#pragma once

#include <SDL.h>

#include <string>

// The sample game's application icon for desktop menus: the two framed pictures of the game,
// one above the other, with a magnifying glass over them, on a rounded square. Drawn for any
// square size (the packages ship 48 and 64 pixels).
class GameIcon {
  public:
    static SDL_Surface* draw(int size);
    static bool write(int size, const std::string& path, std::string& error);
};
