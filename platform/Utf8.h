#pragma once

#include <cstddef>
#include <cstdint>

// UTF-8 in the two forms the dialect needs: strict checking for wide literals in source, and a
// lenient decoder for text converted at run time. The generalized form writes a lone
// surrogate (which 16-bit text may hold) as a three-byte sequence, so that every 16-bit text
// has a byte form and comes back unchanged.
class Utf8 {
  public:
    static constexpr std::uint32_t kReplacement = 0xFFFD;

    // Length (1 to 4) of the well-formed UTF-8 sequence at s, or 0 when the bytes there are not
    // one (overlong forms, surrogates, values above U+10FFFF, cut-off sequences).
    static std::size_t sequenceLength(const unsigned char* s, std::size_t n);

    // Decodes the character at s (n > 0): well-formed sequences and the generalized form of
    // lone surrogates. Anything else reads as one byte giving U+FFFD. *used gets the length.
    static std::uint32_t decode(const unsigned char* s, std::size_t n, std::size_t* used);

    // Writes the (generalized) UTF-8 form of a code point to out (room for 4 bytes); returns
    // its length.
    static std::size_t encode(std::uint32_t codePoint, char* out);
};
