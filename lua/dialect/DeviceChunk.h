#pragma once

#include <cstddef>
#include <string>

// Precompiled chunks in two layouts: the device's (signature "9QRV", version 0x51, format 0,
// little-endian, int 4, size_t 4, instruction 4, number 8, integral 0) and this interpreter's
// (signature "\033Lua" with this host's byte order and size_t). Converting walks the whole
// chunk and checks its structure: header fields, every count and string length against the
// bytes that are left, constant types and the nesting depth of functions, so that a truncated
// or damaged chunk gives a clean reason instead of reaching the interpreter's loader. The
// interpreter then checks the bytecode itself when it loads the converted chunk.
class DeviceChunk {
  public:
    static constexpr const char* kDeviceSignature = "9QRV";
    static constexpr std::size_t kHeaderSize = 12;
    static constexpr int kMaxDepth = 200;

    // True when the bytes start like a precompiled chunk ("9QRV", or the escape byte that
    // starts the interpreter's own chunks).
    static bool looksPrecompiled(const char* data, std::size_t len);

    // Rewrites a little-endian chunk in either layout (size_t of 4 or 8 bytes) into the layout
    // this interpreter loads. False with the reason ("bad header", "unexpected end",
    // "bad integer", "bad constant", "code too deep").
    static bool toNative(const char* data, std::size_t len, std::string& out, std::string& why);
    // Rewrites a chunk in either layout into the device layout.
    static bool toDevice(const char* data, std::size_t len, std::string& out, std::string& why);
    // The general form: device selects the "9QRV" signature and little-endian order, else the
    // interpreter's signature and this host's order; sizeT is 4 or 8.
    static bool convert(const char* data, std::size_t len, bool device, unsigned sizeT,
                        std::string& out, std::string& why);
};
