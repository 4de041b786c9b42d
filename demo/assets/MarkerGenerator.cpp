/*
 * Draws all marker images into one directory: the three-row bottom line first, then a corner, a
 * horizontal and a vertical piece for each of the two kinds. Every image goes through save, which
 * turns the canvas into a surface, writes it as a PNG and frees it; the && chains stop at the
 * first failure, so later files are not written and error names the failed path.
 */
#include "MarkerGenerator.h"

#include <SDL.h>

#include "Canvas.h"
#include "sprites/PngWriter.h"

namespace {

struct MarkerColours {
    Rgb bright;
    Rgb dark;
    bool dashed;
};

// The stroke across its thickness: dark, bright, bright, dark.
Rgb strokeAt(const MarkerColours& m, int i) {
    return (i == 0 || i == MarkerGenerator::kThickness - 1) ? m.dark : m.bright;
}

bool save(Canvas& canvas, const std::string& path, std::string& error) {
    SDL_Surface* s = canvas.toSurface();
    const bool ok = s != nullptr && PngWriter::save(s, path);
    SDL_FreeSurface(s);
    if (!ok) {
        error = "cannot write " + path;
    }
    return ok;
}

bool writeKind(const std::string& dir, const std::string& kind, const MarkerColours& m,
               std::string& error) {
    const int t = MarkerGenerator::kThickness;
    const int n = MarkerGenerator::kLength;
    const double c = MarkerGenerator::kCorner / 2.0;
    Canvas corner(MarkerGenerator::kCorner, MarkerGenerator::kCorner);
    // With a corner of 16, c is 8: the dark ring spans radii 4 to 8 and the bright ring 5 to 7 is
    // painted over it, leaving one dark pixel on each side, the same stroke strokeAt gives the
    // edge pieces.
    corner.ring(c, c, c - t, c, m.dark);
    corner.ring(c, c, c - t + 1, c - 1, m.bright);
    // Dashes leave gaps every 10 pixels; the solid kind draws every pixel.
    auto drawn = [&m](int along) { return !m.dashed || along % 10 < 6; };
    Canvas line(n, t);
    Canvas vline(t, n);
    // Both strips are filled in the same loop, so the vertical piece is the exact transpose of the
    // horizontal one, dashes included.
    for (int along = 0; along < n; ++along) {
        if (!drawn(along)) {
            continue;
        }
        for (int i = 0; i < t; ++i) {
            line.rect(along, i, 1, 1, strokeAt(m, i));
            vline.rect(i, along, 1, 1, strokeAt(m, i));
        }
    }
    return save(corner, dir + "/" + kind + "_corner.png", error) &&
           save(line, dir + "/" + kind + "_line.png", error) &&
           save(vline, dir + "/" + kind + "_vline.png", error);
}

}  // namespace

bool MarkerGenerator::writeAll(const std::string& dir, std::string& error) {
    Canvas bottom(kLineWidth, kLineHeight);
    bottom.rect(0, 0, kLineWidth, 1, Rgb{255, 255, 255}, 0.7);
    bottom.rect(0, 1, kLineWidth, 1, hex(0xFFD27A));
    bottom.rect(0, 2, kLineWidth, 1, hex(0x2A1E3A), 0.8);
    if (!save(bottom, dir + "/line.png", error)) {
        return false;
    }
    return writeKind(dir, "target", MarkerColours{hex(0xFF3B3B), hex(0x6E0A0A), false}, error) &&
           writeKind(dir, "help", MarkerColours{hex(0xFFD21F), hex(0x6A4A00), true}, error);
}
