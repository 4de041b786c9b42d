#pragma once

#include <vector>

// Places rectangles (the frames of a sprite sheet) in one picture without overlap: shelves of
// rectangles sorted by height, each rectangle on the first shelf with room for it, the picture
// about as wide as it is high. Rectangles are kept padding pixels apart (the picture's edges
// need none); with powerOfTwo the picture's width and height are powers of two.
class SheetPacker {
  public:
    struct Size {
        int w;
        int h;
    };
    struct Place {
        int x;
        int y;
    };
    struct Layout {
        int width = 0;
        int height = 0;
        std::vector<Place> places;  // one per size, in the order of the sizes
    };

    static Layout pack(const std::vector<Size>& sizes, int padding, bool powerOfTwo);
};
