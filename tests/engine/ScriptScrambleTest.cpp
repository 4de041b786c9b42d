#include <gtest/gtest.h>

#include <string>

#include "formats/ScriptScramble.h"

namespace {

std::string scrambled(std::string data, unsigned char key = 0x5C) {
    ScriptScramble::file(data, key);
    return data;
}

}  // namespace

TEST(ScriptScramble, SourceIsScrambledFromItsFirstByteAndComesBack) {
    std::string text(2500, 'a');
    text[0] = '-';
    std::string stored = scrambled(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        ASSERT_EQ(static_cast<unsigned char>(stored[i]),
                  static_cast<unsigned char>(text[i]) ^ 0x5C);
    }
    EXPECT_EQ(scrambled(stored), text);
}

TEST(ScriptScramble, ChunkHeaderStaysPlainInEveryBlockThatStartsWithIt) {
    std::string chunk =
        std::string("9QRV\x51\x00\x01\x04\x04\x04\x08\x00", 12) + std::string(2000, 'x');
    std::string stored = scrambled(chunk);
    EXPECT_EQ(stored.substr(0, 12), chunk.substr(0, 12));
    EXPECT_EQ(static_cast<unsigned char>(stored[12]), 'x' ^ 0x5C);
    // The second block does not start with the signature: scrambled from its first byte.
    EXPECT_EQ(static_cast<unsigned char>(stored[1024]), 'x' ^ 0x5C);
    EXPECT_EQ(scrambled(stored), chunk);
}

TEST(ScriptScramble, ShortBlocksAreScrambledWhole) {
    // Twelve bytes or fewer are never a header, even with the signature.
    std::string text = "9QRV12345678";
    EXPECT_NE(scrambled(text).substr(0, 4), "9QRV");
    // A file that is an exact multiple of the block size ends cleanly.
    std::string exact(2048, 'z');
    EXPECT_EQ(scrambled(scrambled(exact)), exact);
    EXPECT_EQ(scrambled(std::string()), std::string());
}
