#pragma once

#include <SDL.h>

#include <cstdint>

struct SpriteFrame;

// The pixel work behind drawing sprite frames: cutting a frame out of its picture, zooming
// and rotating it with SDL_gfx's rotozoom functions, placing rotated images and blitting.
//
// SDL 1.2 keeps a surface's pitch in 16 bits and blit rectangles in 16-bit fields, so sizes
// and positions are checked here, in 64-bit arithmetic, before any SDL call: no surface wider
// or higher than kMaxSide is made, and a blit is clipped to both surfaces first. So a sheet
// with absurd numbers draws nothing instead of reading or writing outside a surface.
class SpriteTransform {
  public:
    static constexpr int kMaxSide = 4096;

    // A copy of the frame's rectangle of picture, in the video surface's pixel format,
    // cleared to pixel value 0 first (parts of the rectangle outside the picture stay 0).
    // With zoom: that copy zoomed by zx across and zy down with smoothing, in the display
    // format. Null when there is no video surface, the frame or the zoomed copy would be empty
    // or larger than kMaxSide, a factor is not a positive finite number, or SDL fails.
    static SDL_Surface* cutFrame(SDL_Surface* picture, const SpriteFrame& frame, bool zoom,
                                 double zx, double zy);

    // rotozoomSurface (source, angle, 1.0, smoothing off) converted to the display format;
    // null for an angle that is not finite, an oversized result, no video mode or a failure.
    static SDL_Surface* rotate(SDL_Surface* source, float angle);
    // The source as rotate turns it: a 32-bit copy of a source of another depth (in the
    // byte order SDL converts back to the display format fastest; the rotated pixels are the
    // same), else the source itself. Null when the copy cannot be made.
    static SDL_Surface* widen(SDL_Surface* source);

    // Moves (px, py), the unrotated frame's top-left corner, to where the image of a frame of
    // height frameHeight rotated by angle (rotatedWidth x rotatedHeight) is blitted, so that
    // the image turns about that corner.
    static void placeRotated(float angle, int32_t frameHeight, int rotatedWidth, int rotatedHeight,
                             int64_t& px, int64_t& py);

    // Asks for run-length encoding of a picture with per-pixel alpha that is drawn onto the
    // screen unchanged many times (encoded at its first blit: runs of transparent pixels are
    // skipped, opaque runs copied, only translucent pixels blended), where that draws exactly
    // the pixels the plain picture draws: on a 16-bit screen, after raising alpha 248 to 254 to
    // 255 (the plain 16-bit blender takes those as opaque, the encoded one would blend them).
    // Elsewhere (no screen, another depth: the encoded blender writes the screen's unused
    // byte) nothing changes. Reading the encoded pixels then needs SDL_LockSurface.
    static void encodeAlpha(SDL_Surface* picture);

    // Blits the rectangle (sx, sy, w, h) of source to (dx, dy) of target, clipped to both
    // surfaces (SDL clips further to the target's clip rectangle).
    static void blit(SDL_Surface* source, int64_t sx, int64_t sy, int64_t w, int64_t h,
                     SDL_Surface* target, int64_t dx, int64_t dy);
};
