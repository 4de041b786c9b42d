/*
 * Starts SDL subsystems, defaulting to the dummy drivers, then creates and fills surfaces and
 * reads their pixels back. pixelAt is the single raw read that isColour, countColour, colourText
 * and firstDifference build on.
 */
#include "SdlTestSupport.h"

#include <cstdlib>

const char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool startVideoDriver() {
    // The last argument 0 keeps a driver already named in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

SDL_Surface* startVideo(int width, int height, int bpp) {
    if (!startVideoDriver()) {
        return nullptr;
    }
    SDL_Surface* screen = SDL_SetVideoMode(width, height, bpp, SDL_SWSURFACE);
    SDL_ShowCursor(SDL_DISABLE);
    return screen;
}

bool startAudio() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

SDL_Surface* makePicture(int width, int height) {
    // With these masks each pixel packs R, G and B into the low three bytes and alpha into the top
    // byte.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x000000FF, 0x0000FF00,
                                          0x00FF0000, 0xFF000000);
    // A fill value of 0 makes every pixel transparent black.
    SDL_FillRect(s, nullptr, 0);
    return s;
}

void fillRect(SDL_Surface* surface, int x, int y, int width, int height, Uint32 rgb, Uint8 alpha) {
    // SDL 1.2 rectangles hold Sint16 positions and Uint16 sizes, hence the narrowing casts.
    SDL_Rect rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(width),
                  static_cast<Uint16>(height)};
    SDL_FillRect(surface, &rect,
                 SDL_MapRGBA(surface->format, static_cast<Uint8>(rgb >> 16),
                             static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), alpha));
}

SDL_Surface* copySurface(SDL_Surface* surface) {
    return SDL_ConvertSurface(surface, surface->format, SDL_SWSURFACE);
}

Uint32 pixelAt(SDL_Surface* surface, int x, int y) {
    // The lock keeps the pixels pointer valid while the pixel is read.
    SDL_LockSurface(surface);
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                     x * surface->format->BytesPerPixel;
    Uint32 value = 0;
    switch (surface->format->BytesPerPixel) {
        case 1:
            value = *p;
            break;
        case 2:
            value = *reinterpret_cast<const Uint16*>(p);
            break;
        case 3:
            // Three-byte pixels are assembled low byte first.
            value = static_cast<Uint32>(p[0] | (p[1] << 8) | (p[2] << 16));
            break;
        default:
            value = *reinterpret_cast<const Uint32*>(p);
            break;
    }
    SDL_UnlockSurface(surface);
    return value;
}

bool isColour(SDL_Surface* surface, int x, int y, Uint32 rgb) {
    const Uint32 expected = SDL_MapRGB(surface->format, static_cast<Uint8>(rgb >> 16),
                                       static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb));
    // The pixel's alpha bits are masked off before it is compared with the mapped colour.
    return (pixelAt(surface, x, y) & ~surface->format->Amask) == expected;
}

int countColour(SDL_Surface* surface, int x, int y, int width, int height, Uint32 rgb) {
    int count = 0;
    // The rectangle covers rows y to y+height-1 and columns x to x+width-1, so width 2 and height
    // 3 test 6 pixels.
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            count += isColour(surface, column, row, rgb) ? 1 : 0;
        }
    }
    return count;
}

std::string colourText(SDL_Surface* surface, int x, int y) {
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(pixelAt(surface, x, y), surface->format, &r, &g, &b);
    return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}

std::string firstDifference(SDL_Surface* actual, SDL_Surface* expected) {
    if (actual->w != expected->w || actual->h != expected->h) {
        return "sizes differ";
    }
    for (int y = 0; y < expected->h; ++y) {
        for (int x = 0; x < expected->w; ++x) {
            // Raw values are compared in row-major order, so the first mismatch reported has the
            // smallest y and then the smallest x, for example "(3,5) is 255,0,0 not 0,0,255".
            if (pixelAt(actual, x, y) != pixelAt(expected, x, y)) {
                return "(" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                       colourText(actual, x, y) + " not " + colourText(expected, x, y);
            }
        }
    }
    return "";
}
