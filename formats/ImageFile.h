#pragma once

#include <string>

#include "formats/RgbaImage.h"

// Picture files for the asset tools: PNG (any colour type and depth, read as 8-bit RGBA) and
// JPEG (read as opaque RGBA), told apart by their first bytes; written as 8-bit RGBA PNG or
// as baseline JPEG. Every call returns false with a one-line reason in error when it fails.
class ImageFile {
  public:
    static bool load(const std::string& path, RgbaImage& image, std::string& error);
    static bool savePng(const RgbaImage& image, const std::string& path, std::string& error);
    // The alpha channel is dropped; quality from 1 to 100.
    static bool saveJpeg(const RgbaImage& image, const std::string& path, int quality,
                         std::string& error);
};
