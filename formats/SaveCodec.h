#pragma once

#include <cstddef>
#include <string>

// The scrambled form of data files that scripts save: the marker "QMD#" followed by the text,
// every byte XOR-ed with the key byte. There is no length, checksum or terminator: the payload
// is everything after the marker. A file that does not start with the marker is plain text.
class SaveCodec {
  public:
    static constexpr const char* kMarker = "QMD#";
    static constexpr std::size_t kMarkerSize = 4;

    // The scrambled form of text up to its first zero byte: marker + scrambled bytes
    // (text length + 4 bytes).
    static std::string encodeSaveData(const std::string& text, unsigned char key);
    // The plain text of a whole file's contents: the descrambled payload after the marker,
    // or the data unchanged when it does not start with the marker (files shorter than the
    // marker included).
    static std::string decodeSaveData(const std::string& data, unsigned char key);

    // Whether a whole file of length bytes starts with the marker.
    static bool hasMarker(const char* data, std::size_t length);
    // In place: buffer holds a whole file of length bytes. With the marker, the payload is
    // descrambled, moved to the start, and the bytes after it up to length are zeroed, so the
    // text is terminated after its length - 4 bytes. Without it the buffer is left unchanged
    // (the caller terminates it, usually in the spare byte at buffer[length]).
    static void decodeInPlace(char* buffer, std::size_t length, unsigned char key);
};
