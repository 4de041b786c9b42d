#pragma once

#include <guichan/sdl/sdlgraphics.hpp>

// The GUI library's SDL graphics with access to the offset of the innermost clip area: while
// the GUI draws a widget, that offset is the widget's screen position, which widgets drawing
// straight onto the screen surface (sprites, cached captions) need.
class ScreenGraphics : public gcn::SDLGraphics {
  public:
    // The x and y offset of the innermost clip area. Throws the library's exception when no
    // drawing is in progress (empty clip stack).
    void GetTopOffset(int& x, int& y);
    // Overwrites the x and y offset of the innermost clip area (the library's exception for
    // an empty clip stack).
    void SetTopOffset(int x, int y);
};
