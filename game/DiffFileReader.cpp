#include "game/DiffFileReader.h"

#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "scriptlib/ScrambledXmlDocument.h"
#include "sprites/SheetAttributes.h"

namespace {

int32_t attribute(const TiXmlElement* element, const char* name) {
    int32_t value = 0;
    SheetAttributes::readInt(element, name, value);
    return value;
}

}  // namespace

bool DiffFileReader::readFile(const char* path, int pictureWidth, int pictureHeight,
                              int widgetHeight, std::vector<DiffRegion>& regions) {
    regions.clear();
    if (path == nullptr) {
        return false;
    }
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileSize) {
        return false;
    }
    ScrambledXmlDocument document;
    if (!document.LoadFile(path)) {
        return false;
    }
    return readDocument(document, pictureWidth, pictureHeight, widgetHeight, regions);
}

bool DiffFileReader::readBytes(const char* data, std::size_t size, int pictureWidth,
                               int pictureHeight, int widgetHeight,
                               std::vector<DiffRegion>& regions) {
    regions.clear();
    if (data == nullptr || size > static_cast<std::size_t>(kMaxFileSize)) {
        return false;
    }
    ScrambledXmlDocument document;
    if (!document.loadBytes(data, size)) {
        return false;
    }
    return readDocument(document, pictureWidth, pictureHeight, widgetHeight, regions);
}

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
                                  std::vector<DiffRegion>& regions) {
    const TiXmlElement* root = document.FirstChildElement();
    if (root == nullptr) {
        return false;
    }
    const int32_t designWidth = attribute(root, "w");
    const int32_t designHeight = attribute(root, "h");
    if (designWidth <= 0 || pictureWidth <= 0) {
        return false;
    }

    const float scale = static_cast<float>(pictureWidth) / static_cast<float>(designWidth);
    const int64_t off = truncate(
        (static_cast<float>(pictureHeight) / scale - static_cast<float>(designHeight)) * -0.5f);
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
        if (y < top) {
            y1 = 0;
            h1 = y + h - top;
        }
        if (y1 + h1 > bottom) {
            h1 = bottom - y1;
        }
        DiffRegion region;
        region.x = static_cast<int16_t>(truncate(static_cast<float>(x) * scale));
        region.y = static_cast<int16_t>(truncate(static_cast<float>(y1) * scale));
        region.w = static_cast<uint16_t>(truncate(static_cast<float>(w) * scale));
        region.h = static_cast<uint16_t>(truncate(static_cast<float>(h1) * scale));
        regions.push_back(region);
    }
    return true;
}
