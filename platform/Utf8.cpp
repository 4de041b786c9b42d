/*
 * Checks, decodes and encodes UTF-8. sequenceLength accepts only shortest-form sequences that fit
 * in n bytes and returns 0 for anything else. decode builds on it, turning bad input into
 * kReplacement while consuming a single byte. decode also takes a three-byte surrogate, which
 * encode writes for any value below 0x10000. encode writes up to four bytes into out and
 * substitutes kReplacement above U+10FFFF.
 */
#include "platform/Utf8.h"

namespace {

inline bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

std::size_t Utf8::sequenceLength(const unsigned char* s, std::size_t n) {
    if (n == 0) {
        return 0;
    }
    unsigned char c = s[0];
    if (c < 0x80) {
        return 1;
    }
    // Bytes 0x80 to 0xBF are continuations, and 0xC0 and 0xC1 could only begin overlong two-byte
    // forms of ASCII.
    if (c < 0xC2) {
        return 0;
    }
    if (c < 0xE0) {
        return n >= 2 && continuation(s[1]) ? 2 : 0;
    }
    if (c < 0xF0) {
        if (n < 3 || !continuation(s[1]) || !continuation(s[2])) {
            return 0;
        }
        // After E0 a byte below A0 gives a value under U+0800; after ED a byte from A0 up gives
        // U+D800 to U+DFFF.
        if ((c == 0xE0 && s[1] < 0xA0) || (c == 0xED && s[1] >= 0xA0)) {
            return 0;  // overlong, or a surrogate
        }
        return 3;
    }
    if (c < 0xF5) {
        if (n < 4 || !continuation(s[1]) || !continuation(s[2]) || !continuation(s[3])) {
            return 0;
        }
        if ((c == 0xF0 && s[1] < 0x90) || (c == 0xF4 && s[1] >= 0x90)) {
            return 0;  // overlong, or above U+10FFFF
        }
        return 4;
    }
    return 0;
}

std::uint32_t Utf8::decode(const unsigned char* s, std::size_t n, std::size_t* used) {
    std::size_t len = sequenceLength(s, n);
    // ED A0 80 decodes to U+D800 here, so a surrogate produced by encode reads back as the same
    // value.
    if (len == 0 && n >= 3 && s[0] == 0xED && s[1] >= 0xA0 && s[1] <= 0xBF && continuation(s[2])) {
        len = 3;  // the generalized form of a surrogate
    }
    *used = len == 0 ? 1 : len;
    switch (len) {
        case 1:
            return s[0];
        case 2:
            // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            return (static_cast<std::uint32_t>(s[0] & 0x1F) << 6) | (s[1] & 0x3F);
        case 3:
            return (static_cast<std::uint32_t>(s[0] & 0x0F) << 12) |
                   (static_cast<std::uint32_t>(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
        case 4:
            return (static_cast<std::uint32_t>(s[0] & 0x07) << 18) |
                   (static_cast<std::uint32_t>(s[1] & 0x3F) << 12) |
                   (static_cast<std::uint32_t>(s[2] & 0x3F) << 6) | (s[3] & 0x3F);
        default:
            return kReplacement;
    }
}

std::size_t Utf8::encode(std::uint32_t cp, char* out) {
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    // Values above U+10FFFF are written as the three bytes of kReplacement.
    if (cp > 0x10FFFF) {
        return encode(kReplacement, out);
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}
