/*
 * Computes and draws the rectangular frame marker around one difference region. frame turns a
 * region and the edge thickness into an outer rectangle, grows it to the minimum side around the
 * region's centre and then cuts it to the area. draw takes the thickness from the kind's line and
 * vline images, asks frame for the rectangle, and blits the corner quarters and then the cropped
 * edges between them.
 */
#include "game/DiffMarker.h"

#include <algorithm>

#include "sprites/SpriteTransform.h"

DiffMarker::Frame DiffMarker::frame(int rx, int ry, int rw, int rh, int vlineWidth, int lineHeight,
                                    const SDL_Rect& area) {
    Frame f;
    f.x = rx - vlineWidth;
    f.w = rw + 2 * vlineWidth;
    // The frame grows on both sides so it keeps the region's centre. For rx 100, rw 10 and
    // vlineWidth 3, x is 97 and w is 16; 16 / 2 - 15 = -7 moves x to 90 and sets w to 30, so both
    // spans centre on 105.
    if (f.w < kMinSide) {
        f.x += f.w / 2 - kMinSide / 2;
        f.w = kMinSide;
    }
    f.y = ry - lineHeight;
    f.h = rh + 2 * lineHeight;
    if (f.h < kMinSide) {
        f.y += f.h / 2 - kMinSide / 2;
        f.h = kMinSide;
    }

    const int ax = area.x;
    const int ay = area.y;
    // Each side beyond the area is cut off there. A frame from x 90 in an area starting at 95
    // becomes x 95 with 5 less width.
    if (f.x < ax) {
        f.w -= ax - f.x;
        f.x = ax;
    }
    if (f.y < ay) {
        f.h -= ay - f.y;
        f.y = ay;
    }
    if (f.x + f.w > ax + area.w) {
        f.w = ax + area.w - f.x;
    }
    if (f.y + f.h > ay + area.h) {
        f.h = ay + area.h - f.y;
    }
    return f;
}

void DiffMarker::draw(SDL_Surface* target, const SDL_Rect& area, const MarkerImages& kind,
                      const SDL_Surface* targetCorner, int rx, int ry, int rw, int rh) {
    if (target == nullptr || kind.corner == nullptr || kind.line == nullptr ||
        kind.vline == nullptr || targetCorner == nullptr) {
        return;
    }
    const int lineHeight = kind.line->h;
    const int vlineWidth = kind.vline->w;
    const Frame f = frame(rx, ry, rw, rh, vlineWidth, lineHeight, area);

    // Corner pieces: the image's quarters (the right and bottom ones end at the image's edge).
    const int cw = targetCorner->w;
    const int ch = targetCorner->h;
    const int qw = cw / 2;
    const int qh = ch / 2;
    // right and bottom index the kind's own corner image, so its right and bottom quarters end at
    // that image's edges, even when its size differs from targetCorner.
    const int right = kind.corner->w - qw;
    const int bottom = kind.corner->h - qh;
    SpriteTransform::blit(kind.corner, 0, 0, qw, qh, target, f.x, f.y);
    SpriteTransform::blit(kind.corner, right, 0, qw, qh, target, f.x + f.w - qw, f.y);
    SpriteTransform::blit(kind.corner, 0, bottom, qw, qh, target, f.x, f.y + f.h - qh);
    SpriteTransform::blit(kind.corner, right, bottom, qw, qh, target, f.x + f.w - qw,
                          f.y + f.h - qh);

    // Edges, cropped to the length between the corner pieces.
    const int across = std::max(f.w - cw, 0);
    SpriteTransform::blit(kind.line, 0, 0, across, lineHeight, target, f.x + qw, f.y);
    SpriteTransform::blit(kind.line, 0, 0, across, lineHeight, target, f.x + qw,
                          f.y + f.h - lineHeight);
    const int down = std::max(f.h - ch, 0);
    SpriteTransform::blit(kind.vline, 0, 0, vlineWidth, down, target, f.x, f.y + qh);
    SpriteTransform::blit(kind.vline, 0, 0, vlineWidth, down, target, f.x + f.w - vlineWidth,
                          f.y + qh);
}
