#pragma once

#include <SDL.h>

#include <cstdint>

class TiXmlElement;

// Reading the text attributes of sprite sheets. Integers are a decimal prefix (leading blanks,
// a sign, digits; 0 without digits), saturated to 32 bits; reals are a decimal floating-point
// prefix (0 without one); colours are hexadecimal as "%x" reads them. The rest of the text is
// ignored. An absent attribute leaves the value alone and gives false.
class SheetAttributes {
  public:
    static int32_t parseInt(const char* text);
    static double parseReal(const char* text);
    static Uint32 parseHex(const char* text);

    static bool readInt(const TiXmlElement* element, const char* name, int32_t& value);
    static bool readReal(const TiXmlElement* element, const char* name, double& value);
    static bool readHex(const TiXmlElement* element, const char* name, Uint32& value);

    // The integer attribute name, else fallbackName, else value unchanged.
    static bool readIntEither(const TiXmlElement* element, const char* name,
                              const char* fallbackName, int32_t& value);
};
