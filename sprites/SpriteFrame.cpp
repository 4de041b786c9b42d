/*
 * Reads one frame element into a SpriteFrame whose fields all start at zero, so any attribute the
 * element lacks stays 0. Width and height accept either the long or the one-letter attribute name.
 */
#include "sprites/SpriteFrame.h"

#include "sprites/SheetAttributes.h"

SpriteFrame SpriteFrame::fromElement(const TiXmlElement* element) {
    SpriteFrame frame;
    SheetAttributes::readInt(element, "x", frame.x);
    SheetAttributes::readInt(element, "y", frame.y);
    SheetAttributes::readIntEither(element, "width", "w", frame.width);
    SheetAttributes::readIntEither(element, "height", "h", frame.height);
    SheetAttributes::readInt(element, "hotspotx", frame.hotspotx);
    SheetAttributes::readInt(element, "hotspoty", frame.hotspoty);
    SheetAttributes::readInt(element, "offsetx", frame.offsetx);
    SheetAttributes::readInt(element, "offsety", frame.offsety);
    return frame;
}
