// Generates the sample game's pictures into OUT_DIR/img.
#include <SDL.h>
#include <SDL_gfxPrimitives.h>
#include <SDL_rotozoom.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "sprites/PngWriter.h"

namespace {

SDL_Surface* newSurface(int w, int h) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000,
                                0xFF000000);
}

// Text in SDL_gfx's 8x8 font, scaled up by a whole factor.
void bigText(SDL_Surface* target, int x, int y, const char* text, int scale, Uint32 rgba) {
    int len = static_cast<int>(std::char_traits<char>::length(text));
    SDL_Surface* small =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 8 * len, 8, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0);
    SDL_FillRect(small, nullptr, 0);
    gfxPrimitivesSetFont(nullptr, 8, 8);
    stringColor(small, 0, 0, text, rgba);
    SDL_Surface* big = zoomSurface(small, scale, scale, SMOOTHING_OFF);
    SDL_SetAlpha(big, 0, 255);
    SDL_SetColorKey(big, SDL_SRCCOLORKEY, 0);
    SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(big, nullptr, target, &at);
    SDL_FreeSurface(big);
    SDL_FreeSurface(small);
}

// The loading picture: a full 240x320 screen, night-blue sky over two framed pictures.
SDL_Surface* loadingPicture() {
    const int w = 240, h = 320;
    SDL_Surface* s = newSurface(w, h);
    for (int y = 0; y < h; ++y) {
        Uint8 shade = static_cast<Uint8>(20 + y * 60 / h);
        hlineRGBA(s, 0, w - 1, static_cast<Sint16>(y), 10, static_cast<Uint8>(shade / 2), shade,
                  255);
    }
    // Two picture frames with one small difference between them.
    for (int i = 0; i < 2; ++i) {
        Sint16 x0 = static_cast<Sint16>(24 + i * 100), y0 = 150;
        boxRGBA(s, x0, y0, static_cast<Sint16>(x0 + 91), static_cast<Sint16>(y0 + 91), 230, 220,
                190, 255);
        boxRGBA(s, static_cast<Sint16>(x0 + 4), static_cast<Sint16>(y0 + 4),
                static_cast<Sint16>(x0 + 87), static_cast<Sint16>(y0 + 87), 90, 160, 220, 255);
        filledCircleRGBA(s, static_cast<Sint16>(x0 + 30), static_cast<Sint16>(y0 + 30), 12, 250,
                         210, 60, 255);
        filledTrigonRGBA(s, static_cast<Sint16>(x0 + 10), static_cast<Sint16>(y0 + 85),
                         static_cast<Sint16>(x0 + 50), static_cast<Sint16>(y0 + 40),
                         static_cast<Sint16>(x0 + 85), static_cast<Sint16>(y0 + 85), 40, 120, 60,
                         255);
        if (i == 1) {
            filledCircleRGBA(s, static_cast<Sint16>(x0 + 65), static_cast<Sint16>(y0 + 25), 6, 255,
                             255, 255, 255);
        }
    }
    bigText(s, 40, 80, "QUELMARIND", 2, 0xFFE8A0FF);
    stringRGBA(s, 60, 270, "spot the difference", 200, 200, 230, 255);
    stringRGBA(s, 88, 290, "loading...", 160, 160, 200, 255);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qmd-demo-assets OUT_DIR\n");
        return 2;
    }
    std::string dir = std::string(argv[1]) + "/img";
    mkdir(dir.c_str(), 0755);
    SDL_Surface* loading = loadingPicture();
    bool ok = PngWriter::save(loading, dir + "/loading.png");
    SDL_FreeSurface(loading);
    if (!ok) {
        std::fprintf(stderr, "qmd-demo-assets: cannot write %s/loading.png\n", dir.c_str());
        return 1;
    }
    return 0;
}
