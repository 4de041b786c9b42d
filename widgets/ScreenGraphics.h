#pragma once

#include <SDL.h>
#include <guichan/color.hpp>
#include <guichan/sdl/sdlgraphics.hpp>

#include <cstdint>
#include <string>

namespace gcn {
class Font;
}

// The GUI library's SDL graphics with access to the offset of the innermost clip area: while
// the GUI draws a widget, that offset is the widget's screen position, which widgets drawing
// straight onto the screen surface (sprites, cached captions) need. It also draws text in a
// given colour through the engine's font additions (EngineFont).
class ScreenGraphics : public gcn::SDLGraphics {
  public:
    // The x and y offset of the innermost clip area. Throws the library's exception when no
    // drawing is in progress (empty clip stack).
    void GetTopOffset(int& x, int& y);
    // Overwrites the x and y offset of the innermost clip area (the library's exception for
    // an empty clip stack).
    void SetTopOffset(int x, int y);

    // The current font (set with setFont), or none.
    gcn::Font* getFont() const { return mFont; }

    using gcn::SDLGraphics::drawText;
    // Draws text in colour with the current font, anchored at x: its left end (alignment 0),
    // its centre (1) or its right end (2). Throws the library's exception "No font set."
    // without a font and "Unknown alignment." for another alignment.
    void drawText(const std::string& text, int x, int y, int alignment, const gcn::Color& color);
    // Draws text in colour with the current font inside the columns x to x + width: at the
    // left edge (alignment 0), centred (1) or at the right edge (2); y is the text's top and
    // height plays no part. Errors as drawText.
    void drawTextRect(const std::string& text, int x, int y, int width, int height, int alignment,
                      const gcn::Color& color);

    // Blits the whole surface onto the target with its top-left corner at (x, y) in target
    // coordinates, within the target's clip rectangle. Positions beyond SDL's 16-bit
    // coordinates draw nothing (nothing there could be seen).
    void blitToTarget(SDL_Surface* surface, std::int64_t x, std::int64_t y);
};
