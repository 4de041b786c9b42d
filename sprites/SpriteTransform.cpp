#include "sprites/SpriteTransform.h"

#include <SDL_rotozoom.h>

#include <algorithm>
#include <cmath>

#include "sprites/SpriteFrame.h"

namespace {

// The largest side a rotated image may have: its pitch, four bytes a pixel, must fit 16 bits.
constexpr int kMaxRotatedSide = 16383;
constexpr int64_t kMaxCoordinate = 32767;

}  // namespace

SDL_Surface* SpriteTransform::cutFrame(SDL_Surface* picture, const SpriteFrame& frame, bool zoom,
                                       double zx, double zy) {
    SDL_Surface* video = SDL_GetVideoSurface();
    if (picture == nullptr || video == nullptr) {
        return nullptr;
    }
    if (frame.width <= 0 || frame.height <= 0 || frame.width > kMaxSide ||
        frame.height > kMaxSide) {
        return nullptr;
    }
    if (zoom) {
        if (!std::isfinite(zx) || !std::isfinite(zy) || zx <= 0.0 || zy <= 0.0 ||
            frame.width * zx > kMaxSide || frame.height * zy > kMaxSide) {
            return nullptr;
        }
    }
    const SDL_PixelFormat* format = video->format;
    SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SRCALPHA | SDL_HWSURFACE, frame.width,
                                             frame.height, format->BitsPerPixel, format->Rmask,
                                             format->Gmask, format->Bmask, format->Amask);
    if (copy == nullptr) {
        return nullptr;
    }
    // A picture run-length encoded for the screen is encoded for the surface it was last blitted
    // onto: blitted onto this short-lived copy with its encoding kept, it would keep pointing at
    // the copy once that is freed (and SDL re-encodes for it after the next lock). It is copied
    // plain and encoded for the screen again at its next draw there.
    const bool encoded = (picture->flags & SDL_RLEACCELOK) != 0 && picture->format->Amask != 0 &&
                         (picture->flags & SDL_SRCALPHA) != 0;
    if (encoded) {
        SDL_SetAlpha(picture, SDL_SRCALPHA, picture->format->alpha);
    }
    blit(picture, frame.x, frame.y, frame.width, frame.height, copy, 0, 0);
    if (encoded) {
        SDL_SetAlpha(picture, SDL_SRCALPHA | SDL_RLEACCEL, picture->format->alpha);
    }
    if (!zoom) {
        return copy;
    }
    SDL_Surface* zoomed = zoomSurface(copy, zx, zy, SMOOTHING_ON);
    SDL_FreeSurface(copy);
    if (zoomed == nullptr) {
        return nullptr;
    }
    // The zoom works in 32-bit RGBA; in the display format the colour key and the per-surface
    // alpha that drawing sets take effect at every display depth.
    SDL_Surface* converted = SDL_DisplayFormat(zoomed);
    SDL_FreeSurface(zoomed);
    return converted;
}

SDL_Surface* SpriteTransform::rotate(SDL_Surface* source, float angle) {
    if (source == nullptr || !std::isfinite(angle) || SDL_GetVideoSurface() == nullptr) {
        return nullptr;
    }
    int width = 0;
    int height = 0;
    rotozoomSurfaceSize(source->w, source->h, angle, 1.0, &width, &height);
    if (width <= 0 || height <= 0 || width > kMaxRotatedSide || height > kMaxRotatedSide) {
        return nullptr;
    }
    SDL_Surface* wide = widen(source);
    if (wide == nullptr) {
        return nullptr;
    }
    SDL_Surface* rotated = rotozoomSurface(wide, angle, 1.0, SMOOTHING_OFF);
    if (wide != source) {
        SDL_FreeSurface(wide);
    }
    if (rotated == nullptr) {
        return nullptr;
    }
    SDL_Surface* converted = SDL_DisplayFormat(rotated);
    SDL_FreeSurface(rotated);
    return converted;
}

SDL_Surface* SpriteTransform::widen(SDL_Surface* source) {
    // SDL_gfx rotates 32-bit pixels and widens other sources itself, into a byte order that
    // SDL converts back to the display format only by its slow general way. Widened here into
    // the order it converts fastest, the pixels are the same: rotation without smoothing only
    // moves pixels, and narrowing gives back what widening took.
    if (source == nullptr || source->format->BitsPerPixel == 32 ||
        source->format->BitsPerPixel == 8) {
        return source;
    }
    SDL_Surface* wide = SDL_CreateRGBSurface(SDL_SWSURFACE, source->w, source->h, 32, 0x00FF0000,
                                             0x0000FF00, 0x000000FF, 0xFF000000);
    if (wide != nullptr) {
        SDL_BlitSurface(source, nullptr, wide, nullptr);
    }
    return wide;
}

void SpriteTransform::placeRotated(float angle, int32_t frameHeight, int rotatedWidth,
                                   int rotatedHeight, int64_t& px, int64_t& py) {
    // d = (int)angle % 360 as a float; fmod of the truncated angle is the same remainder
    // without the integer conversion that huge angles would overflow.
    const float d = static_cast<float>(std::fmod(std::trunc(static_cast<double>(angle)), 360.0));
    // The clockwise angle, above 0 up to 360.
    const float a = d < 0.0f ? -d : 360.0f - d;
    const double height = frameHeight;
    const int64_t s1 =
        static_cast<int64_t>(height * std::sin(static_cast<double>(a) * M_PI / 180.0));
    const int64_t s2 =
        static_cast<int64_t>(height * std::sin((static_cast<double>(a) - 90.0) * M_PI / 180.0));
    if (a < 90.0f) {
        px -= s1;
    } else if (a < 180.0f) {
        px -= rotatedWidth;
        py -= s2;
    } else if (a < 270.0f) {
        px -= rotatedWidth + s1;
        py -= rotatedHeight;
    } else if (a < 360.0f) {
        py -= rotatedHeight + s2;
    }
}

void SpriteTransform::encodeAlpha(SDL_Surface* picture) {
    const SDL_Surface* video = SDL_GetVideoSurface();
    if (picture == nullptr || video == nullptr || video->format->BytesPerPixel != 2 ||
        picture->format->BytesPerPixel != 4 || picture->format->Amask == 0 ||
        SDL_LockSurface(picture) != 0) {
        return;
    }
    const SDL_PixelFormat* format = picture->format;
    for (int y = 0; y < picture->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * picture->pitch);
        for (int x = 0; x < picture->w; ++x) {
            const Uint32 alpha = (row[x] & format->Amask) >> format->Ashift;
            if (alpha >= 248) {
                row[x] |= format->Amask;
            }
        }
    }
    SDL_UnlockSurface(picture);
    SDL_SetAlpha(picture, SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
}

void SpriteTransform::blit(SDL_Surface* source, int64_t sx, int64_t sy, int64_t w, int64_t h,
                           SDL_Surface* target, int64_t dx, int64_t dy) {
    if (source == nullptr || target == nullptr || w <= 0 || h <= 0) {
        return;
    }
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    w = std::min<int64_t>(w, source->w - sx);
    h = std::min<int64_t>(h, source->h - sy);
    if (dx < 0) {
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    w = std::min<int64_t>(w, target->w - dx);
    h = std::min<int64_t>(h, target->h - dy);
    if (w <= 0 || h <= 0 || sx > kMaxCoordinate || sy > kMaxCoordinate || dx > kMaxCoordinate ||
        dy > kMaxCoordinate) {
        return;
    }
    SDL_Rect from{static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(w),
                  static_cast<Uint16>(h)};
    SDL_Rect to{static_cast<Sint16>(dx), static_cast<Sint16>(dy), 0, 0};
    SDL_BlitSurface(source, &from, target, &to);
}
