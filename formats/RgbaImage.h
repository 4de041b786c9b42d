#pragma once

#include <cstdint>
#include <vector>

// A picture in memory: width x height pixels, rows top to bottom, four bytes per pixel in the
// order red, green, blue, alpha (straight, not premultiplied).
class RgbaImage {
  public:
    RgbaImage() = default;
    // A picture of that size, every pixel transparent black.
    RgbaImage(int width, int height);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    bool empty() const { return mWidth == 0 || mHeight == 0; }

    uint8_t* row(int y) { return mPixels.data() + static_cast<std::size_t>(y) * mWidth * 4; }
    const uint8_t* row(int y) const {
        return mPixels.data() + static_cast<std::size_t>(y) * mWidth * 4;
    }
    uint8_t* pixel(int x, int y) { return row(y) + static_cast<std::size_t>(x) * 4; }
    const uint8_t* pixel(int x, int y) const { return row(y) + static_cast<std::size_t>(x) * 4; }

    // Copies the whole of source with its top left corner at (x, y); the part outside this
    // picture is cut off.
    void paste(const RgbaImage& source, int x, int y);

    bool operator==(const RgbaImage& other) const {
        return mWidth == other.mWidth && mHeight == other.mHeight && mPixels == other.mPixels;
    }

  private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mPixels;
};
