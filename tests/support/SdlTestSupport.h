#pragma once

#include <SDL.h>

#include <string>

// SDL for tests, benchmarks and fuzz targets: the devices on SDL's dummy drivers (unless the
// environment names others), pictures made in code, and pixel reads.

// Colours as 0xRRGGBB.
constexpr Uint32 kRed = 0xFF0000;
constexpr Uint32 kGreen = 0x00FF00;
constexpr Uint32 kBlue = 0x0000FF;
constexpr Uint32 kWhite = 0xFFFFFF;
constexpr Uint32 kYellow = 0xFFFF00;
constexpr Uint32 kCyan = 0x00FFFF;
constexpr Uint32 kMagenta = 0xFF00FF;

// The TrueType font they use (Debian's fonts-dejavu-core).
extern const char kDejaVuSans[];

// Starts SDL's video subsystem on the dummy driver, without a video mode; false when it fails.
bool startVideoDriver();
// Starts SDL's video on the dummy driver with a software mode of that size and depth, the
// mouse pointer hidden; nullptr when it fails.
SDL_Surface* startVideo(int width, int height, int bpp);
// Starts SDL's audio subsystem on the dummy driver; false when it fails.
bool startAudio();

// An RGBA picture (32 bits, alpha in the top byte), cleared to transparent black.
SDL_Surface* makePicture(int width, int height);
// Fills a rectangle of any surface with the colour 0xRRGGBB and alpha.
void fillRect(SDL_Surface* surface, int x, int y, int width, int height, Uint32 rgb,
              Uint8 alpha = 255);
// A copy of the surface (same format and pixels).
SDL_Surface* copySurface(SDL_Surface* surface);

// The raw pixel value at (x, y).
Uint32 pixelAt(SDL_Surface* surface, int x, int y);
// Whether the pixel at (x, y) is the colour 0xRRGGBB as the surface's format stores it.
bool isColour(SDL_Surface* surface, int x, int y, Uint32 rgb);
// The number of pixels of the colour 0xRRGGBB in the rectangle.
int countColour(SDL_Surface* surface, int x, int y, int width, int height, Uint32 rgb);
// The colour at (x, y) as "r,g,b" for messages.
std::string colourText(SDL_Surface* surface, int x, int y);
// "" when both surfaces hold the same pixel values, else the first difference.
std::string firstDifference(SDL_Surface* actual, SDL_Surface* expected);
