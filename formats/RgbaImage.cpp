/*
 * Builds zero-filled pictures, taking negative sizes as zero, and copies one picture into another,
 * clipping the columns once and the rows one at a time.
 */
#include "formats/RgbaImage.h"

#include <algorithm>
#include <cstring>

RgbaImage::RgbaImage(int width, int height)
    : mWidth(std::max(0, width)),
      mHeight(std::max(0, height)),
      mPixels(static_cast<std::size_t>(mWidth) * mHeight * 4, 0) {}

void RgbaImage::paste(const RgbaImage& source, int x, int y) {
    const int x0 = std::max(0, x);
    const int x1 = std::min(mWidth, x + source.width());
    if (x1 <= x0) {
        return;
    }
    for (int sy = 0; sy < source.height(); ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= mHeight) {
            continue;
        }
        // The source column is x0 - x, so x = -3 starts copying at source column 3 into column 0.
        std::memcpy(pixel(x0, ty), source.pixel(x0 - x, sy), static_cast<std::size_t>(x1 - x0) * 4);
    }
}
