/*
 * Paints the 240 x 320 loading screen in two stages. A Canvas lays down the purple gradient, two
 * rows of faint dots and the two frames; toSurface then turns it into a surface, and every later
 * step (blitting the shrunk pictures and writing the three centred lines of text) works on that
 * surface, so it must come after the conversion. Both pictures come from the first scene plan, the
 * second rendered with the twin flag set. write saves the result as a PNG and sets error only on
 * failure.
 */
#include "LoadingPicture.h"

#include <SDL_rotozoom.h>

#include "Canvas.h"
#include "FontGenerator.h"
#include "SceneGenerator.h"
#include "sprites/PngWriter.h"

namespace {

// Centres by integer division of the spare width: a 101-pixel text on a 240-pixel surface starts
// at x 69.
void centredText(SDL_Surface* s, int y, const std::string& text,
                 const FontGenerator::Style& style) {
    const int w = FontGenerator::textWidth(text, style);
    FontGenerator::drawText(s, (s->w - w) / 2, y, text, style);
}

}  // namespace

SDL_Surface* LoadingPicture::draw() {
    Canvas canvas(kWidth, kHeight);
    canvas.verticalGradient(0, 0, kWidth, kHeight, hex(0x1B1446), hex(0x4A3380));
    for (int i = 0; i < 9; ++i) {
        canvas.circle(20 + i * 26, 20 + (i * 37) % 50, 0.8, Rgb{255, 246, 213}, 0.8);
        canvas.circle(8 + i * 29, 290 + (i * 23) % 25, 0.7, Rgb{255, 246, 213}, 0.6);
    }
    // Two frames for the puzzle and its twin.
    const int frameY[2] = {84, 172};
    for (int y : frameY) {
        canvas.roundRect(54, y - 4 + 3, 132, 84, 6, Rgb{0, 0, 0}, 0.35);
        canvas.roundRect(54, y - 4, 132, 84, 6, hex(0xF6E6C8));
        canvas.roundRect(57, y - 1, 126, 78, 4, hex(0x7A5230));
    }
    SDL_Surface* screen = canvas.toSurface();
    const ScenePlan& first = SceneGenerator::scenes().front();
    for (int i = 0; i < 2; ++i) {
        SDL_Surface* picture = SceneGenerator::render(first, i == 1);
        SDL_Surface* small = shrinkSurface(picture, 2, 2);
        // Clears the surface alpha flag so the blit copies the shrunk pixels instead of blending
        // them over the frame.
        SDL_SetAlpha(small, 0, 255);
        SDL_Rect at{60, static_cast<Sint16>(frameY[i] + 2), 0, 0};
        SDL_BlitSurface(small, nullptr, screen, &at);
        SDL_FreeSurface(small);
        SDL_FreeSurface(picture);
    }
    FontGenerator::Style title = FontGenerator::bigStyle();
    title.scale = 3;
    centredText(screen, 28, "Quelmarind", title);
    centredText(screen, 262, "spot the difference", FontGenerator::smallStyle());
    FontGenerator::Style faint = FontGenerator::smallStyle();
    faint.top = hex(0xB8B0E0);
    faint.bottom = hex(0xB8B0E0);
    centredText(screen, 288, "loading...", faint);
    return screen;
}

bool LoadingPicture::write(const std::string& path, std::string& error) {
    SDL_Surface* s = draw();
    const bool ok = s != nullptr && PngWriter::save(s, path);
    SDL_FreeSurface(s);
    if (!ok) {
        error = "cannot write " + path;
    }
    return ok;
}
