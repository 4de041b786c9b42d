/*
 * Converts between plain text and the marker-prefixed XOR form, either as whole strings or inside
 * a caller's buffer. Encoding and decoding apply the same XOR, so decoding with the key used to
 * encode gives the text back.
 */
#include "formats/SaveCodec.h"

#include <cstring>

std::string SaveCodec::encodeSaveData(const std::string& text, unsigned char key) {
    // strlen stops at the first zero byte, so "ab\0c" encodes as the marker plus two bytes, six
    // bytes in all.
    const std::size_t n = std::strlen(text.c_str());
    std::string out;
    out.resize(n + kMarkerSize);
    std::memcpy(&out[0], kMarker, kMarkerSize);
    for (std::size_t i = 0; i < n; ++i) {
        out[kMarkerSize + i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^ key);
    }
    return out;
}

std::string SaveCodec::decodeSaveData(const std::string& data, unsigned char key) {
    if (!hasMarker(data.data(), data.size())) {
        return data;
    }
    std::string out(data, kMarkerSize);
    for (char& c : out) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
    }
    return out;
}

bool SaveCodec::hasMarker(const char* data, std::size_t length) {
    return length >= kMarkerSize && std::memcmp(data, kMarker, kMarkerSize) == 0;
}

void SaveCodec::decodeInPlace(char* buffer, std::size_t length, unsigned char key) {
    if (!hasMarker(buffer, length)) {
        return;
    }
    const std::size_t n = length - kMarkerSize;
    for (std::size_t i = 0; i < n; ++i) {
        // Reading index i + 4 while writing index i moves the payload down in one forward pass
        // without overwriting bytes not yet read.
        buffer[i] = static_cast<char>(static_cast<unsigned char>(buffer[i + kMarkerSize]) ^ key);
    }
    std::memset(buffer + n, 0, kMarkerSize);
}
