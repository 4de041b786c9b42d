/*
 * Scrambles or unscrambles script data in place with one XOR rule applied block by block, so a
 * signature at the start of any block keeps that block's header bytes.
 */
#include "formats/ScriptScramble.h"

#include <algorithm>
#include <cstring>

unsigned char ScriptScramble::defaultKey() {
    return static_cast<unsigned char>(QMD_SCRAMBLE_KEY);
}

void ScriptScramble::block(unsigned char* data, std::size_t len, unsigned char key) {
    std::size_t start = 0;
    if (len > kHeaderSize && std::memcmp(data, kSignature, 4) == 0) {
        start = kHeaderSize;
    }
    for (std::size_t i = start; i < len; ++i) {
        data[i] ^= key;
    }
}

void ScriptScramble::file(std::string& data, unsigned char key) {
    auto* bytes = reinterpret_cast<unsigned char*>(data.data());
    for (std::size_t pos = 0; pos < data.size(); pos += kBlockSize) {
        // The last block may be short: 2500 bytes go as 1024, 1024 and 452.
        block(bytes + pos, std::min(kBlockSize, data.size() - pos), key);
    }
}
