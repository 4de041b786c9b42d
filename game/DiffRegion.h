#pragma once

#include <cstdint>
#include <vector>

// One difference between a puzzle picture and its difference picture: a rectangle in picture
// pixels (origin at the picture's top-left corner) and whether the player found it or a hint
// gave it away. Both flags are final until the next picture replaces the list.
struct DiffRegion {
    bool hinted = false;
    bool found = false;
    int16_t x = 0;
    int16_t y = 0;
    uint16_t w = 0;
    uint16_t h = 0;
};

// The differences of the picture on screen, in the order of its difference file. Every walk
// over the list (hit test, hint, drawing) goes from the first to the last region.
extern std::vector<DiffRegion> gDiffRegions;
