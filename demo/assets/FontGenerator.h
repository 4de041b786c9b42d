#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "Canvas.h"

// The game's bitmap font: a 5 x 7 letter table of its own (caps 7 rows high, descenders two
// rows more), written out as glyph images in the image-font layout, and drawn straight into
// pictures.
//
// Glyph image layout: the top-left pixel has the separator colour; glyphs stand in rows
// starting at the top, each glyph a block of non-separator pixels (its transparent
// background is magenta, ff00ff) with one separator column before and after it; glyph rows
// are separated by one separator row. The glyphs appear in the order of glyphs().
class FontGenerator {
  public:
    // A font style: pixel size, whether a dark outline surrounds the letters, and the
    // letters' colours (a top-to-bottom blend).
    struct Style {
        int scale;
        bool outline;
        Rgb top;
        Rgb bottom;
        Rgb outlineColour;
    };

    static const Rgb kSeparator;
    static const Rgb kBackground;

    // The characters in the sheets, in order: printable ASCII, space to tilde.
    static std::string glyphs();
    // One glyph's pixels, rows top to bottom (9 rows), '#' for ink; null for an unknown byte.
    static const std::vector<std::string>* glyphRows(unsigned char c);
    // The glyph sheet of a style, at most maxWidth pixels wide.
    static SDL_Surface* sheet(const Style& style, int maxWidth);
    // Width and height in pixels of a text in a style (glyph cells side by side).
    static int textWidth(const std::string& text, const Style& style);
    static int textHeight(const Style& style);
    // Draws a text with its top-left corner at (x, y) onto a 32-bit RGBA surface.
    static void drawText(SDL_Surface* target, int x, int y, const std::string& text,
                         const Style& style);
    // Writes the sheets "font.png", "font_small.png" and "font_dark.png" and the glyph
    // string "glyphs.txt" into dir.
    static bool writeAll(const std::string& dir, std::string& error);

    static Style bigStyle();
    static Style smallStyle();
    static Style darkStyle();
};
