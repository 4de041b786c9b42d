// Packing frames into one sheet: every rectangle inside the picture, none overlapping, kept
// apart by the padding, and the picture not much larger than what it holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/SheetPacker.h"

namespace {

using Size = SheetPacker::Size;

// n & (n - 1) clears the lowest set bit, so the result is zero only for a single bit: 64 & 63 = 0,
// but 48 & 47 = 32. The n > 0 test rejects 0 and negative values.
bool isPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// Gives deterministic mixed sizes: widths from 8 to 48 and heights from 6 to 42; i = 1 gives 15 x
// 19, and i = 6 gives 9 x 10.
std::vector<Size> manyFrames(int n) {
    std::vector<Size> sizes;
    for (int i = 0; i < n; ++i) {
        sizes.push_back(Size{8 + (i * 7) % 41, 6 + (i * 13) % 37});
    }
    return sizes;
}

}  // namespace

TEST(SheetPacker, PlacesEveryRectangleApartInsideASmallPicture) {
    const struct {
        const char* name;
        std::vector<Size> sizes;
        int padding;
        bool powerOfTwo;
    } cases[] = {
        {"one", {{10, 20}}, 1, false},
        {"one, power of two", {{10, 20}}, 1, true},
        {"equal cells", std::vector<Size>(12, Size{16, 16}), 1, false},
        {"no padding", std::vector<Size>(9, Size{10, 10}), 0, false},
        {"one wide, many small", {{200, 4}, {3, 3}, {3, 3}, {3, 3}, {5, 9}}, 2, false},
        {"one tall", {{4, 200}, {30, 30}, {30, 30}}, 1, false},
        {"mixed sizes", manyFrames(60), 1, false},
        {"mixed sizes, power of two", manyFrames(60), 3, true},
        {"500 frames", manyFrames(500), 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetPacker::Layout layout = SheetPacker::pack(c.sizes, c.padding, c.powerOfTwo);
        ASSERT_EQ(layout.places.size(), c.sizes.size());
        double area = 0;
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            const SheetPacker::Place& p = layout.places[i];
            const Size& s = c.sizes[i];
            // Each frame is counted with one padding on its right and bottom, so the area bound
            // below allows for the gaps the padding forces.
            area += static_cast<double>(s.w + c.padding) * (s.h + c.padding);
            EXPECT_GE(p.x, 0);
            EXPECT_GE(p.y, 0);
            // Only the frame itself must fit inside the picture; the padding past the right or
            // bottom edge may fall outside it.
            EXPECT_LE(p.x + s.w, layout.width) << i;
            EXPECT_LE(p.y + s.h, layout.height) << i;
            for (std::size_t j = 0; j < i; ++j) {
                const SheetPacker::Place& q = layout.places[j];
                const Size& t = c.sizes[j];
                // Two frames are apart when, on one axis, one starts at least padding past the
                // other's end. With q at x 0, width 10 and padding 1, p.x must be at least 11;
                // with padding 0, touching edges are allowed.
                const bool apart = p.x >= q.x + t.w + c.padding || q.x >= p.x + s.w + c.padding ||
                                   p.y >= q.y + t.h + c.padding || q.y >= p.y + s.h + c.padding;
                EXPECT_TRUE(apart) << i << " and " << j;
            }
        }
        // The area bound is skipped for power-of-two pictures, since rounding a side up, for
        // example 65 to 128, can nearly double it on its own.
        if (c.powerOfTwo) {
            EXPECT_TRUE(isPowerOfTwo(layout.width)) << layout.width;
            EXPECT_TRUE(isPowerOfTwo(layout.height)) << layout.height;
        } else if (c.sizes.size() >= 9) {
            // With many frames, shelves waste little: at most half the picture is gaps.
            EXPECT_LE(static_cast<double>(layout.width) * layout.height, 2 * area)
                << layout.width << " x " << layout.height;
        }
    }
}

// An empty list gives 0 x 0 even with power of two requested, so 0 must not be rounded up to 1.
TEST(SheetPacker, NothingToPackGivesAnEmptyPicture) {
    const SheetPacker::Layout layout = SheetPacker::pack({}, 1, true);
    EXPECT_EQ(layout.width, 0);
    EXPECT_EQ(layout.height, 0);
    EXPECT_TRUE(layout.places.empty());
}
