/*
 * Parses sheet attribute text as saturated decimal integers, decimal reals and hexadecimal
 * colours, and reads these from TinyXML elements. Each read function writes value only when the
 * attribute exists. readIntEither tries a second attribute name when the first is absent.
 */
#include "sprites/SheetAttributes.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool isBlank(char c) {
    // The cast to unsigned char avoids passing a negative char to isspace, which is undefined.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

int32_t SheetAttributes::parseInt(const char* text) {
    // strtol reads the same prefix: blanks, a sign, decimal digits ("0x10" is 0).
    const long value = std::strtol(text, nullptr, 10);
    // long can be wider than 32 bits, so the clamp matters: "3000000000" gives 2147483647. With a
    // 32-bit long, strtol itself saturates.
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

double SheetAttributes::parseReal(const char* text) {
    // Only the decimal form counts: strtod would also read "inf", "nan" and hexadecimal
    // numbers, which a sheet does not contain.
    const char* p = text;
    while (isBlank(*p)) {
        ++p;
    }
    const char* start = p;
    if (*p == '+' || *p == '-') {
        ++p;
    }
    // digits counts both sides of the point. ".5" and "5." are read, while ".", "-" or "inf" alone
    // give 0.
    int digits = 0;
    while (isDigit(*p)) {
        ++p;
        ++digits;
    }
    if (*p == '.') {
        ++p;
        while (isDigit(*p)) {
            ++p;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0.0;
    }
    const char* end = p;
    // An exponent counts only when digits follow it: "1e" gives 1 and "2e+3x" gives 2000.
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') {
            ++q;
        }
        if (isDigit(*q)) {
            while (isDigit(*q)) {
                ++q;
            }
            end = q;
        }
    }
    // Copying the checked prefix stops strtod from reading further. "0x1A" has the prefix "0" and
    // gives 0, where strtod would give 26.
    const std::string prefix(start, end);
    return std::strtod(prefix.c_str(), nullptr);
}

Uint32 SheetAttributes::parseHex(const char* text) {
    // Base 16 in strtoul also accepts a leading "0x", so "ff" and "0xFF" both give 255.
    return static_cast<Uint32>(std::strtoul(text, nullptr, 16));
}

bool SheetAttributes::readInt(const TiXmlElement* element, const char* name, int32_t& value) {
    const char* text = element->Attribute(name);
    if (text == nullptr) {
        return false;
    }
    value = parseInt(text);
    return true;
}

bool SheetAttributes::readReal(const TiXmlElement* element, const char* name, double& value) {
    const char* text = element->Attribute(name);
    if (text == nullptr) {
        return false;
    }
    value = parseReal(text);
    return true;
}

bool SheetAttributes::readHex(const TiXmlElement* element, const char* name, Uint32& value) {
    const char* text = element->Attribute(name);
    if (text == nullptr) {
        return false;
    }
    value = parseHex(text);
    return true;
}

bool SheetAttributes::readIntEither(const TiXmlElement* element, const char* name,
                                    const char* fallbackName, int32_t& value) {
    // The fallback name is read only when the first attribute is absent.
    return readInt(element, name, value) || readInt(element, fallbackName, value);
}
