// Finding the differences of a picture pair: the rectangles around the groups of differing
// pixels, without noise, close groups joined, tiny ones dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/DiffRegionFinder.h"
#include "formats/RgbaImage.h"

namespace {

// Describes the rectangles to change, with the same layout as the finder's regions.
struct Box {
    int x;
    int y;
    int w;
    int h;
};

// A grey picture with a little texture, so that nothing differs by accident of being flat.
RgbaImage picture(int w, int h) {
    RgbaImage image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixel(x, y);
            // Channel values stay within 100..130, 120..142 and 90..106, and alpha is 255.
            p[0] = static_cast<uint8_t>(100 + (x * 7 + y * 3) % 31);
            p[1] = static_cast<uint8_t>(120 + (x * 5 + y * 11) % 23);
            p[2] = static_cast<uint8_t>(90 + (x + y) % 17);
            p[3] = 255;
        }
    }
    return image;
}

// Adds delta to one channel over a rectangle.
void change(RgbaImage& image, const Box& box, int channel, int delta) {
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            uint8_t* p = image.pixel(x, y);
            // The cast wraps values past 255, which is why the alpha channel is changed downward.
            p[channel] = static_cast<uint8_t>(p[channel] + delta);
        }
    }
}

std::string text(const std::vector<DiffRegionFinder::Region>& regions) {
    std::string out;
    for (const DiffRegionFinder::Region& r : regions) {
        out += "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) +
               "x" + std::to_string(r.h) + ")";
    }
    return out;
}

}  // namespace

// Options are written positionally, and the cases read them as threshold, minimum area and merge
// distance. A delta of 40 is not found but 41 is, so a pixel counts only when its difference
// exceeds 40. Blocks ending at x 19 and starting at x 27 leave a gap of 7 and merge; a block
// starting at 28 leaves a gap of 8, equal to the merge distance, and the two stay apart. Groups of
// one or two pixels and the ends of a one-pixel line are dropped even with a minimum area of 0.
TEST(DiffRegionFinder, FindsTheGroupsOfDifferingPixels) {
    const DiffRegionFinder::Options defaults;
    const struct {
        const char* name;
        std::vector<Box> changes;
        int delta;
        DiffRegionFinder::Options options;
        const char* expected;
    } cases[] = {
        {"nothing differs", {}, 0, defaults, ""},
        {"one block", {{10, 20, 15, 8}}, 60, defaults, "(10,20 15x8)"},
        {"a block at the corners of the picture",
         {{0, 0, 4, 4}, {76, 56, 4, 4}},
         60,
         defaults,
         "(0,0 4x4)(76,56 4x4)"},
        {"below the threshold", {{10, 20, 15, 8}}, 40, defaults, ""},
        {"just above the threshold", {{10, 20, 15, 8}}, 41, defaults, "(10,20 15x8)"},
        {"a lower threshold", {{10, 20, 15, 8}}, 30, {20, 12, 8}, "(10,20 15x8)"},
        {"a lone pixel is noise", {{30, 30, 1, 1}}, 200, {40, 0, 8}, ""},
        {"two touching pixels are noise", {{30, 30, 2, 1}}, 200, {40, 0, 8}, ""},
        {"a line one pixel thin counts but for its ends",
         {{5, 40, 30, 1}},
         200,
         defaults,
         "(6,40 28x1)"},
        {"noise beside a block stays out of its rectangle",
         {{10, 10, 10, 10}, {21, 25, 1, 1}},
         200,
         defaults,
         "(10,10 10x10)"},
        {"closer than the merge distance: one",
         {{10, 10, 10, 10}, {27, 10, 10, 10}},
         200,
         defaults,
         "(10,10 27x10)"},
        {"at the merge distance: two",
         {{10, 10, 10, 10}, {28, 10, 10, 10}},
         200,
         defaults,
         "(10,10 10x10)(28,10 10x10)"},
        {"merging goes on while it joins",
         {{10, 10, 5, 5}, {20, 10, 5, 5}, {30, 10, 5, 5}, {30, 20, 5, 5}},
         200,
         defaults,
         "(10,10 25x15)"},
        {"diagonal neighbours, no merging",
         {{10, 10, 5, 5}, {15, 15, 5, 5}},
         200,
         {40, 0, 0},
         "(10,10 10x10)"},
        {"merging off",
         {{10, 10, 5, 5}, {16, 10, 5, 5}},
         200,
         {40, 0, 0},
         "(10,10 5x5)(16,10 5x5)"},
        {"smaller than the minimum area: dropped",
         {{10, 10, 3, 3}, {40, 40, 4, 4}},
         200,
         {40, 12, 8},
         "(40,40 4x4)"},
        {"top to bottom, then left to right",
         {{50, 30, 5, 5}, {10, 30, 5, 5}, {30, 5, 5, 5}},
         200,
         defaults,
         "(30,5 5x5)(10,30 5x5)(50,30 5x5)"},
    };
    // Every case runs once per channel, alpha included, each time on a fresh copy of the same
    // textured picture.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RgbaImage a = picture(80, 60);
        for (int channel = 0; channel < 4; ++channel) {
            RgbaImage b = a;
            for (const Box& box : c.changes) {
                // Alpha is already 255, so it is lowered by delta rather than raised; this keeps
                // the difference exactly delta instead of wrapping.
                change(b, box, channel, channel == 3 ? -c.delta : c.delta);
            }
            EXPECT_EQ(text(DiffRegionFinder::find(a, b, c.options)), c.expected)
                << "channel " << channel;
        }
    }
}

// The blocks span x 5..10 and 14..16, a gap of 3, so they merge into one 12 x 4 rectangle. The
// pixel count takes only the 24 + 9 changed pixels, not the 48 of the rectangle.
TEST(DiffRegionFinder, CountsTheDifferingPixelsOfARegion) {
    const RgbaImage a = picture(40, 40);
    RgbaImage b = a;
    change(b, {5, 5, 6, 4}, 1, 100);
    change(b, {14, 5, 3, 3}, 1, 100);
    const auto regions = DiffRegionFinder::find(a, b, DiffRegionFinder::Options());
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(text(regions), "(5,5 12x4)");
    EXPECT_EQ(regions[0].pixels, 24 + 9);
}

// Pictures of unequal size, or two empty ones, give no regions rather than an error.
TEST(DiffRegionFinder, PicturesOfDifferentSizesHaveNoRegions) {
    EXPECT_TRUE(DiffRegionFinder::find(picture(10, 10), picture(10, 11), {}).empty());
    EXPECT_TRUE(DiffRegionFinder::find(RgbaImage(), RgbaImage(), {}).empty());
}
