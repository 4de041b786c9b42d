/*
 * Turns a difference file into scaled regions. readFile loads a path and readBytes loads bytes
 * held in memory into a ScrambledXmlDocument; each empties the list first, then passes the parsed
 * document to readDocument. readDocument derives the scale and vertical offset from the root's
 * design size and appends one region per child element. truncate keeps every float-to-integer step
 * defined.
 */
#include "game/DiffFileReader.h"

#include <cmath>
#include <limits>
#include <string>

#include "formats/ScrambledXmlDocument.h"
#include "sprites/SheetAttributes.h"

namespace {

// The flag readInt returns is not looked at, so the result stays 0 unless readInt sets value.
int32_t attribute(const TiXmlElement* element, const char* name) {
    int32_t value = 0;
    SheetAttributes::readInt(element, name, value);
    return value;
}

}  // namespace

bool DiffFileReader::readFile(const char* path, int pictureWidth, int pictureHeight,
                              int widgetHeight, std::vector<DiffRegion>& regions,
                              std::string* why) {
    // Emptied before any check, so every refusal leaves the list empty.
    regions.clear();
    if (path == nullptr) {
        if (why != nullptr) {
            *why = "no path";
        }
        return false;
    }
    ScrambledXmlDocument document;
    if (!document.LoadFile(path)) {
        if (why != nullptr) {
            // The file reader's own refusal is reported first, then excessive depth, then the
            // parser's description.
            if (document.fileReader().status() != DataFileReader::Status::kOk) {
                *why = document.fileReader().why();
            } else if (document.tooDeep()) {
                *why = "nested deeper than " + std::to_string(document.maxDepth()) + " elements";
            } else {
                *why = std::string("not well-formed: ") + document.ErrorDesc();
            }
        }
        return false;
    }
    return readDocument(document, pictureWidth, pictureHeight, widgetHeight, regions, why);
}

bool DiffFileReader::readBytes(const char* data, std::size_t size, int pictureWidth,
                               int pictureHeight, int widgetHeight,
                               std::vector<DiffRegion>& regions) {
    regions.clear();
    // The byte path checks the size limit here itself.
    if (data == nullptr || size > static_cast<std::size_t>(kMaxFileSize)) {
        return false;
    }
    ScrambledXmlDocument document;
    if (!document.loadBytes(data, size)) {
        return false;
    }
    return readDocument(document, pictureWidth, pictureHeight, widgetHeight, regions);
}

// Comparing against 2^31, which a float holds exactly, keeps the final cast in range; 3.9f gives 3
// and -3.9f gives -3.
int32_t DiffFileReader::truncate(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

bool DiffFileReader::readDocument(const TiXmlDocument& document, int pictureWidth,
                                  int pictureHeight, int widgetHeight,
                                  std::vector<DiffRegion>& regions, std::string* why) {
    const TiXmlElement* root = document.FirstChildElement();
    const char* problem = nullptr;
    int32_t designWidth = 0;
    if (root == nullptr) {
        // The checks run in order, and designWidth is read only when a root exists, so the scale
        // below never divides by zero or a negative.
        problem = "no element";
    } else if ((designWidth = attribute(root, "w")) <= 0) {
        problem = "no positive width (\"w\") on its first element";
    } else if (pictureWidth <= 0) {
        problem = "the picture has no width";
    }
    if (problem != nullptr) {
        if (why != nullptr) {
            *why = problem;
        }
        return false;
    }
    const int32_t designHeight = attribute(root, "h");

    // With picture 800x600, design 400x400 and widget height 700: scale 2, off (300 - 400) * -0.5
    // = 50, half 50, top 100, bottom 600.
    const float scale = static_cast<float>(pictureWidth) / static_cast<float>(designWidth);
    const int64_t off = truncate(
        (static_cast<float>(pictureHeight) / scale - static_cast<float>(designHeight)) * -0.5f);
    // 64-bit, so sums of 32-bit attributes and offsets cannot overflow.
    const int64_t half = (static_cast<int64_t>(widgetHeight) - pictureHeight) / 2;
    const int64_t top = off + half;
    const int64_t bottom = 2 * top + designHeight;

    for (const TiXmlElement* element = root->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        const int64_t x = attribute(element, "x");
        const int64_t y = attribute(element, "y");
        const int64_t w = attribute(element, "w");
        const int64_t h = attribute(element, "h");
        int64_t y1 = y + off;
        int64_t h1 = h;
        // A region starting above top is moved to 0 and shortened by top: y 80 and h 40 give h1
        // 20.
        if (y < top) {
            y1 = 0;
            h1 = y + h - top;
        }
        // The height is cut so the region ends at bottom at most.
        if (y1 + h1 > bottom) {
            h1 = bottom - y1;
        }
        DiffRegion region;
        // Each value saturates to 32 bits, then is narrowed to 16 bits.
        region.x = static_cast<int16_t>(truncate(static_cast<float>(x) * scale));
        region.y = static_cast<int16_t>(truncate(static_cast<float>(y1) * scale));
        region.w = static_cast<uint16_t>(truncate(static_cast<float>(w) * scale));
        region.h = static_cast<uint16_t>(truncate(static_cast<float>(h1) * scale));
        regions.push_back(region);
    }
    return true;
}
