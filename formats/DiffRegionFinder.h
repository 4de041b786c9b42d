#pragma once

#include <cstdint>
#include <vector>

#include "formats/RgbaImage.h"

// Finds where two pictures of the same size differ, as the rectangles of a difference file:
//  1. a pixel differs when one of its four channels differs by more than the threshold;
//  2. noise goes: a differing pixel counts only with at least two differing pixels among its
//     eight neighbours;
//  3. the counted pixels that touch (also corner to corner) form regions;
//  4. regions whose rectangles are fewer than mergeDistance pixels apart (horizontally and
//     vertically) become one, until no two are that close;
//  5. regions of fewer than minArea counted pixels are dropped.
// The result: the regions' tight rectangles, top to bottom, then left to right.
class DiffRegionFinder {
  public:
    struct Options {
        int threshold = 40;
        int minArea = 12;
        int mergeDistance = 8;
    };
    struct Region {
        int x;
        int y;
        int w;
        int h;
        int64_t pixels;  // counted pixels inside
    };

    // Empty when the sizes differ.
    static std::vector<Region> find(const RgbaImage& a, const RgbaImage& b, const Options& options);
};
