#pragma once

#include <cstddef>
#include <string>

// The block rule of script files: every 1024-byte block is XOR-ed with one key byte, except
// that a block longer than 12 bytes that starts with the precompiled-chunk signature keeps
// its 12 header bytes. The rule is its own inverse.
class ScriptScramble {
  public:
    static constexpr std::size_t kBlockSize = 1024;
    static constexpr std::size_t kHeaderSize = 12;
    static constexpr const char* kSignature = "9QRV";

    // The build's key byte (QMD_SCRAMBLE_KEY).
    static unsigned char defaultKey();
    // Applies the rule to one block in place.
    static void block(unsigned char* data, std::size_t len, unsigned char key);
    // Applies the rule to a whole file's contents, block by block.
    static void file(std::string& data, unsigned char key);
};
