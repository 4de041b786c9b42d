#pragma once

#include <SDL.h>

#include <string>

// Writes surfaces as PNG files (RGBA, 8 bits per channel, uncompressed deflate blocks), so the
// project can make its own pictures without an image encoder library.
class PngWriter {
  public:
    // Encodes any surface as RGBA (alpha from the surface's format; 255 when it has none).
    static std::string encode(SDL_Surface* surface);
    static bool save(SDL_Surface* surface, const std::string& path);
};
