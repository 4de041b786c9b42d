#pragma once

#include <SDL.h>

#include <string>

#include "TempDir.h"

// Helpers of the sprite tests: a temporary application directory that is gAppDir while it
// lives, pictures made in the tests and written as PNG files, and pixel access.
class SpriteTestDir {
  public:
    SpriteTestDir();
    ~SpriteTestDir();
    SpriteTestDir(const SpriteTestDir&) = delete;
    SpriteTestDir& operator=(const SpriteTestDir&) = delete;

    const std::string& dir() const { return mDir.path(); }
    std::string path(const std::string& relative) const { return mDir.path(relative); }
    // Writes the file, making its directories.
    void write(const std::string& relative, const std::string& data) const;
    // Writes the surface as a PNG file.
    void writePicture(const std::string& relative, SDL_Surface* picture) const;

  private:
    TempDir mDir;
    std::string mSavedAppDir;
};

// Starts SDL's video on the dummy driver with a software mode of that size and depth, the
// mouse pointer hidden.
SDL_Surface* startVideo(int width, int height, int bpp);

// An RGBA picture (32 bits, alpha in the top byte), cleared to transparent black.
SDL_Surface* makePicture(int width, int height);
// Fills a rectangle of any surface with the colour 0xRRGGBB and alpha.
void fillRect(SDL_Surface* surface, int x, int y, int width, int height, Uint32 rgb,
              Uint8 alpha = 255);
// The raw pixel value at (x, y).
Uint32 pixelAt(SDL_Surface* surface, int x, int y);
// Whether the pixel at (x, y) is the colour 0xRRGGBB as the surface's format stores it.
bool isColour(SDL_Surface* surface, int x, int y, Uint32 rgb);
// The colour at (x, y) as "r,g,b" for messages.
std::string colourText(SDL_Surface* surface, int x, int y);
// "" when both surfaces hold the same pixel values, else the first difference.
std::string firstDifference(SDL_Surface* actual, SDL_Surface* expected);
// A copy of the surface (same format and pixels).
SDL_Surface* copySurface(SDL_Surface* surface);
