/*
 * Lays out sprite frames on shelves. pack sorts the frames tallest first and picks a trial width
 * from their padded area. packShelves then puts each frame on the first shelf with room for it,
 * opening a new shelf below when none fits. The final size is the rightmost frame edge by the
 * lowest shelf bottom, rounded up to powers of two when asked.
 */
#include "formats/SheetPacker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Doubles from 1, so any n of 1 or less gives 1, and 20 gives 32.
int powerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) {
        p *= 2;
    }
    return p;
}

struct Shelf {
    int y;
    int height;
    int used;  // the x where the next rectangle goes
};

// Shelf packing into the given width; returns the height used.
int packShelves(const std::vector<SheetPacker::Size>& sizes, const std::vector<std::size_t>& order,
                int width, int padding, std::vector<SheetPacker::Place>& places) {
    std::vector<Shelf> shelves;
    int bottom = 0;  // below the last shelf, with its padding
    int height = 0;
    for (std::size_t i : order) {
        const SheetPacker::Size& s = sizes[i];
        Shelf* shelf = nullptr;
        for (Shelf& candidate : shelves) {
            // Padding goes only between neighbours, so the first frame on a shelf sits at x = 0.
            const int x = candidate.used == 0 ? 0 : candidate.used + padding;
            if (s.h <= candidate.height && x + s.w <= width) {
                shelf = &candidate;
                break;
            }
        }
        if (shelf == nullptr) {
            // Frames arrive tallest first, so the frame that opens a shelf is its tallest and sets
            // its height.
            shelves.push_back(Shelf{bottom, s.h, 0});
            bottom += s.h + padding;
            shelf = &shelves.back();
        }
        const int x = shelf->used == 0 ? 0 : shelf->used + padding;
        places[i] = SheetPacker::Place{x, shelf->y};
        shelf->used = x + s.w;
        height = std::max(height, shelf->y + shelf->height);
    }
    return height;
}

}  // namespace

SheetPacker::Layout SheetPacker::pack(const std::vector<Size>& sizes, int padding,
                                      bool powerOfTwo) {
    Layout layout;
    layout.places.assign(sizes.size(), Place{0, 0});
    if (sizes.empty()) {
        return layout;
    }
    padding = std::max(0, padding);
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Among frames of equal height the wider goes first, and stable_sort keeps identical sizes in
    // their input order.
    std::stable_sort(order.begin(), order.end(), [&sizes](std::size_t a, std::size_t b) {
        return sizes[a].h != sizes[b].h ? sizes[a].h > sizes[b].h : sizes[a].w > sizes[b].w;
    });
    double area = 0;
    int widest = 0;
    for (const Size& s : sizes) {
        area += static_cast<double>(s.w + padding) * (s.h + padding);
        widest = std::max(widest, s.w);
    }
    // Two 10 x 10 frames with padding 2 give an area of 288, so the trial width is 17. The second
    // frame does not fit beside the first (12 + 10 > 17) and opens a shelf at y = 12, giving 10 x
    // 22. With powerOfTwo the width is 32, both frames share one shelf, and the result is 32 x 16.
    int width = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area))));
    if (powerOfTwo) {
        width = powerOfTwoAtLeast(width);
    }
    int height = packShelves(sizes, order, width, padding, layout.places);
    // The picture is as wide as its widest shelf.
    int used = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        used = std::max(used, layout.places[i].x + sizes[i].w);
    }
    layout.width = powerOfTwo ? powerOfTwoAtLeast(used) : used;
    layout.height = powerOfTwo ? powerOfTwoAtLeast(height) : height;
    return layout;
}
