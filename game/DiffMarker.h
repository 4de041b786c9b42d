#pragma once

#include <SDL.h>

// The images of one kind of frame marker: the corner image holds the four corner pieces as
// its quarters; line is the horizontal edge and vline the vertical edge, both cropped to the
// frame's length (never stretched or tiled).
struct MarkerImages {
    SDL_Surface* corner = nullptr;
    SDL_Surface* line = nullptr;
    SDL_Surface* vline = nullptr;
};

// The frame marker drawn around a difference that was found or given away by a hint. The
// frame lies just outside the region (edge images' thickness beyond each side), is at least
// kMinSide x kMinSide and stays centred on the region, and is clamped to the visible area of
// the widget. The corner pieces' size comes from the found kind's corner image for both kinds
// of marker, so that both kinds frame a region alike.
class DiffMarker {
  public:
    static constexpr int kMinSide = 30;

    struct Frame {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };

    // The outer frame around the region (rx, ry, rw, rh) for vertical edges vlineWidth wide
    // and horizontal edges lineHeight high, clamped to area.
    static Frame frame(int rx, int ry, int rw, int rh, int vlineWidth, int lineHeight,
                       const SDL_Rect& area);

    // Draws the marker of the kind around the region (rx, ry, rw, rh) onto target. Nothing
    // unless the kind's three images and targetCorner are loaded. The blits are clipped to
    // both surfaces and to the target's clip rectangle (the caller sets it to area).
    static void draw(SDL_Surface* target, const SDL_Rect& area, const MarkerImages& kind,
                     const SDL_Surface* targetCorner, int rx, int ry, int rw, int rh);
};
