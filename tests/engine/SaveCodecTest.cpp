/*
 * Checks the save codec: encoding writes the four-byte marker "QMD#" then each text byte XORed
 * with the one-byte key, and both decoders strip the marker and undo the XOR, while data without
 * the exact marker comes back unchanged. The in-place decoder is driven through the helper below
 * and must agree with decodeSaveData. The last test runs the pack tool through the shell and
 * checks its files against the library.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "formats/SaveCodec.h"

namespace {

// The key the round-trip tests share; 0x11 plays a different key.
constexpr unsigned char kKey = 0xA7;

// Binary mode keeps CRLF endings and UTF-8 bytes exactly as stored.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Truncating so a rerun never leaves old bytes after shorter data.
void writeAll(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// In-place decoding of a whole file: length bytes plus the spare terminator byte.
std::string decodeInPlace(const std::string& file, unsigned char key) {
    // One byte beyond the file, which the decoder is not told about, is zeroed afterwards so
    // c_str() ends the text there or at an earlier zero the decoder wrote; for "abc" the 7 bytes
    // become "abc" and four zeros.
    std::string buffer = file + std::string(1, 'X');
    SaveCodec::decodeInPlace(&buffer[0], file.size(), key);
    buffer[file.size()] = '\0';
    return std::string(buffer.c_str());
}

}  // namespace

TEST(SaveCodec, EncodesMarkerAndScrambledBytesAndDecodesBack) {
    const std::string stored = SaveCodec::encodeSaveData("abc", kKey);
    // Seven bytes: four of marker, three of text.
    ASSERT_EQ(stored.size(), 7u);
    EXPECT_EQ(stored.substr(0, 4), "QMD#");
    EXPECT_EQ(static_cast<unsigned char>(stored[4]), 'a' ^ kKey);
    EXPECT_EQ(static_cast<unsigned char>(stored[6]), 'c' ^ kKey);
    EXPECT_EQ(SaveCodec::decodeSaveData(stored, kKey), "abc");
    EXPECT_EQ(decodeInPlace(stored, kKey), "abc");
}

TEST(SaveCodec, InPlaceDecodingTerminatesAfterThePayload) {
    std::string buffer = SaveCodec::encodeSaveData("hello", kKey) + "Z";
    // 9 is the encoded length, 4 + 5, so the trailing "Z" lies outside the range.
    SaveCodec::decodeInPlace(&buffer[0], 9, kKey);
    EXPECT_EQ(buffer.substr(0, 5), "hello");
    // The four bytes after the moved text are zero; the spare byte is the caller's.
    EXPECT_EQ(buffer.substr(5, 4), std::string(4, '\0'));
    EXPECT_EQ(buffer[9], 'Z');
}

TEST(SaveCodec, EmptyTextIsExactlyTheMarker) {
    const std::string stored = SaveCodec::encodeSaveData("", kKey);
    EXPECT_EQ(stored, "QMD#");
    EXPECT_EQ(SaveCodec::decodeSaveData(stored, kKey), "");
    EXPECT_EQ(decodeInPlace(stored, kKey), "");
}

TEST(SaveCodec, TextIsSavedUpToItsFirstZeroByte) {
    // Six bytes: the marker plus "ab"; the rest after the zero byte is dropped.
    EXPECT_EQ(SaveCodec::encodeSaveData(std::string("ab\0cd", 5), kKey).size(), 6u);
}

TEST(SaveCodec, FilesWithoutTheMarkerArePlainText) {
    // Near misses: a marker cut short, a wrong fourth byte, lower case, and empty data.
    for (const std::string plain : {"<a x='1'/>", "QMD", "QM", "", "QMD!rest", "qmd#x"}) {
        EXPECT_EQ(SaveCodec::decodeSaveData(plain, kKey), plain) << plain;
        EXPECT_EQ(decodeInPlace(plain, kKey), plain) << plain;
        EXPECT_FALSE(SaveCodec::hasMarker(plain.data(), plain.size())) << plain;
    }
}

TEST(SaveCodec, AnotherKeyGivesOtherBytesUndetected) {
    const std::string stored = SaveCodec::encodeSaveData("<a/>", 0x11);
    const std::string decoded = SaveCodec::decodeSaveData(stored, kKey);
    EXPECT_EQ(decoded.size(), 4u);
    EXPECT_NE(decoded, "<a/>");
    // Nothing detects the wrong key: each byte simply carries both XORs.
    EXPECT_EQ(static_cast<unsigned char>(decoded[0]), '<' ^ 0x11 ^ kKey);
}

TEST(SaveCodec, PackToolRoundTripsDataFiles) {
    TempDir tmp;
    const std::string& base = tmp.path();
    writeAll(base + "/plain.xml", "<save level=\"3\">r\xC3\xA9sum\xC3\xA9</save>\r\n");
    const std::string pack = QMD_PACK_PATH;
    ASSERT_EQ(
        std::system((pack + " save-encode " + base + "/plain.xml " + base + "/save.dat").c_str()),
        0);
    const std::string stored = readAll(base + "/save.dat");
    EXPECT_EQ(stored, SaveCodec::encodeSaveData(readAll(base + "/plain.xml"),
                                                static_cast<unsigned char>(QMD_SCRAMBLE_KEY)));
    ASSERT_EQ(
        std::system((pack + " save-decode " + base + "/save.dat " + base + "/back.xml").c_str()),
        0);
    EXPECT_EQ(readAll(base + "/back.xml"), readAll(base + "/plain.xml"));
    // A plain file comes back unchanged; another key is honoured.
    ASSERT_EQ(
        std::system((pack + " save-decode " + base + "/plain.xml " + base + "/same.xml").c_str()),
        0);
    EXPECT_EQ(readAll(base + "/same.xml"), readAll(base + "/plain.xml"));
    ASSERT_EQ(
        std::system(
            (pack + " --key 0x11 save-encode " + base + "/plain.xml " + base + "/k.dat").c_str()),
        0);
    EXPECT_EQ(SaveCodec::decodeSaveData(readAll(base + "/k.dat"), 0x11),
              readAll(base + "/plain.xml"));
}
