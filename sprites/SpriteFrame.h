#pragma once

#include <cstdint>

class TiXmlElement;

// One frame of a sprite action: its rectangle in the picture, a hot spot that no drawing step
// uses, and an offset added to the drawing position.
struct SpriteFrame {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t hotspotx = 0;
    int32_t hotspoty = 0;
    int32_t offsetx = 0;
    int32_t offsety = 0;

    // The frame an element of a sheet describes: "x", "y", "width" (else "w"), "height"
    // (else "h"), "hotspotx", "hotspoty", "offsetx", "offsety"; missing values are 0.
    static SpriteFrame fromElement(const TiXmlElement* element);
};
