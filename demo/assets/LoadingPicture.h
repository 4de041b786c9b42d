#pragma once

#include <SDL.h>

#include <string>

// The loading picture "img/loading.png": a full 240 x 320 screen with the game's title and
// the first puzzle and its twin in small frames.
class LoadingPicture {
  public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 320;

    static SDL_Surface* draw();
    static bool write(const std::string& path, std::string& error);
};
