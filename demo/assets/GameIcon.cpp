#include "GameIcon.h"

#include "Canvas.h"
#include "sprites/PngWriter.h"

SDL_Surface* GameIcon::draw(int size) {
    // Drawn on a 64-unit square, scaled to size.
    const double u = size / 64.0;
    Canvas canvas(size, size, 8);
    canvas.roundRect(2 * u, 3 * u, 60 * u, 60 * u, 12 * u, Rgb{0, 0, 0}, 0.3);
    canvas.gradientPolygon(Canvas::roundRectPoints(2 * u, 1 * u, 60 * u, 60 * u, 12 * u),
                           hex(0x4A3380), hex(0x1B1446), 1 * u, 61 * u);
    // The two pictures: a sky, a hill and a sun; the lower one's sun is missing.
    const double frameY[2] = {8, 33};
    for (int i = 0; i < 2; ++i) {
        const double y = frameY[i] * u;
        canvas.roundRect(9 * u, y, 46 * u, 22 * u, 3 * u, hex(0xF6E6C8));
        canvas.verticalGradient(11 * u, y + 2 * u, 42 * u, 18 * u, hex(0x8FD3F4), hex(0xCDEFFB));
        canvas.ellipse(24 * u, y + 22 * u, 20 * u, 9 * u, hex(0x5BAA4A));
        canvas.ellipse(42 * u, y + 23 * u, 16 * u, 8 * u, hex(0x3F8A3A));
        canvas.rect(11 * u, y + 18 * u, 42 * u, 2 * u, hex(0x3F8A3A));
        if (i == 0) {
            canvas.circle(43 * u, y + 8 * u, 4 * u, hex(0xFFC93C));
        }
    }
    // The magnifying glass over the lower picture, where the sun is missing.
    const double cx = 43 * u;
    const double cy = 41 * u;
    canvas.line(cx + 6 * u, cy + 6 * u, cx + 15 * u, cy + 15 * u, 6 * u, hex(0x7A5230));
    canvas.circle(cx, cy, 9 * u, hex(0xFFFFFF), 0.35);
    canvas.ring(cx, cy, 8 * u, 11 * u, hex(0xE04F5F));
    return canvas.toSurface();
}

bool GameIcon::write(int size, const std::string& path, std::string& error) {
    SDL_Surface* s = draw(size);
    const bool ok = s != nullptr && PngWriter::save(s, path);
    SDL_FreeSurface(s);
    if (!ok) {
        error = "cannot write " + path;
    }
    return ok;
}
