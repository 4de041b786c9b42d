#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/DiffRegion.h"
#include "formats/DataFileReader.h"

class TiXmlDocument;

// Reads a picture's difference file: an XML document (plain or in the scrambled data form)
// whose first element carries the design size in "w" and "h", and whose child elements, in
// document order, are the regions with "x", "y", "w" and "h" in design units. Attributes are
// decimal integers read as atoi reads them (saturated to 32 bits); a missing one is 0. Text,
// comments, other attributes and deeper elements are ignored.
//
// The regions are scaled from design units to the pixels of the picture actually loaded and
// moved for the height of the widget that shows it:
//   S    = P.w / D.w                       (float)
//   off  = (P.h / S - D.h) * -0.5          (truncated toward zero)
//   T    = off + (Wh - P.h) / 2
//   y < T:  y1 = 0,       h1 = y + h - T
//   else:   y1 = y + off, h1 = h
//   h1 is cut so that y1 + h1 <= 2T + D.h
//   region = (x * S, y1 * S, w * S, h1 * S), each truncated toward zero and cut to 16 bits.
// Float results beyond 32 bits saturate before the cut (NaN gives 0); the integer steps are
// exact.
//
// A file that cannot be read is refused and leaves the list empty: one that is missing, not
// a regular file (it is opened without waiting, so a FIFO never blocks), larger than
// kMaxFileSize, not well-formed, nested deeper than the document reader allows, without an
// element, or whose root has no positive "w" (the scale would be undefined). A picture
// without a positive width is refused the same way.
class DiffFileReader {
  public:
    static constexpr long kMaxFileSize = static_cast<long>(DataFileReader::kMaxSize);

    // Empties regions, then fills it from the file at path (a full path). True when the file
    // was read, also when its root has no region elements. On a refusal, why (when given) is
    // set to the reason ("not a regular file", "not well-formed: Error reading end tag.", ...).
    static bool readFile(const char* path, int pictureWidth, int pictureHeight, int widgetHeight,
                         std::vector<DiffRegion>& regions = gDiffRegions,
                         std::string* why = nullptr);
    // The same for a file's bytes held in memory.
    static bool readBytes(const char* data, std::size_t size, int pictureWidth, int pictureHeight,
                          int widgetHeight, std::vector<DiffRegion>& regions = gDiffRegions);

    // A float truncated toward zero, saturated to 32 bits; NaN gives 0.
    static int32_t truncate(float value);

  private:
    static bool readDocument(const TiXmlDocument& document, int pictureWidth, int pictureHeight,
                             int widgetHeight, std::vector<DiffRegion>& regions,
                             std::string* why = nullptr);
};
