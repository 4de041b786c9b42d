#pragma once

#include <string>

// The scrambled form of data files that scripts save: the marker "QMD#" followed by the text
// XOR-ed with the key byte.
class SaveCodec {
  public:
    static constexpr const char* kMarker = "QMD#";

    static std::string encodeSaveData(const std::string& text, unsigned char key);
    // A file that does not start with the marker is plain text and comes back unchanged.
    static std::string decodeSaveData(const std::string& data, unsigned char key);
};
