/*
 * Converts a precompiled chunk whose header carries either the standard signature or the device
 * signature, rewriting its byte order and its size_t width. Converter::run checks the fixed header
 * and writes a new one, then hands the body to copyFunction. copyFunction walks the tree of
 * function prototypes recursively, reading every field from the input (always least significant
 * byte first, which the header check requires) and writing it to the output in the chosen order
 * and widths. Every read is bounded by the input that is left, and mWhy keeps the first failure
 * reason for run to report. toNative targets the host's byte order and size_t; toDevice targets
 * little-endian with 4-byte sizes.
 */
#include "lua/dialect/DeviceChunk.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char kLuaSignature[] = "\033Lua";
constexpr unsigned char kVersion = 0x51;

// Stores 1 in a 16-bit value; a first byte of 1 in memory means the low byte comes first.
bool hostLittleEndian() {
    const std::uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

// Reads the source chunk and writes the converted one, field by field.
class Converter {
  public:
    Converter(const unsigned char* data, std::size_t len, std::string& out)
        : mData(data), mLen(len), mOut(out) {}

    bool run(bool device, unsigned sizeT, std::string& why);

  private:
    // Keeps only the first reason and always returns false, so callers can write return fail(...).
    bool fail(const char* why) {
        if (mWhy == nullptr) {
            mWhy = why;
        }
        return false;
    }
    std::size_t left() const { return mLen - mPos; }
    bool readUnsigned(int size, std::uint64_t* value);
    bool readInt(std::int32_t* value);
    bool readCount(std::size_t elementSize, std::size_t* count);
    void writeUnsigned(std::uint64_t value, int size);
    bool copyInt();
    bool copyBlock(std::size_t size, int wordSize);
    bool copyString();
    bool copyFunction(int depth);

    const unsigned char* mData;
    std::size_t mLen;
    std::size_t mPos = 0;
    std::string& mOut;
    bool mOutLittle = true;
    int mInSizeT = 4;
    int mOutSizeT = 4;
    const char* mWhy = nullptr;
};

// Always reads least significant byte first; run accepts only headers whose byte 6 is 1, the value
// it writes for little-endian output.
bool Converter::readUnsigned(int size, std::uint64_t* value) {
    if (left() < static_cast<std::size_t>(size)) {
        return fail("unexpected end");
    }
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i) {
        std::uint64_t byte = mData[mPos + i];
        v |= byte << (8 * i);
    }
    mPos += static_cast<std::size_t>(size);
    *value = v;
    return true;
}

// Values with the top bit set are refused, so counts and line numbers are never negative.
bool Converter::readInt(std::int32_t* value) {
    std::uint64_t v;
    if (!readUnsigned(4, &v)) {
        return false;
    }
    *value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    if (*value < 0) {
        return fail("bad integer");
    }
    return true;
}

// A count of elements of at least elementSize bytes each, checked against what is left.
bool Converter::readCount(std::size_t elementSize, std::size_t* count) {
    std::int32_t n;
    if (!readInt(&n)) {
        return false;
    }
    // Each element takes at least elementSize bytes, so a count above left()/elementSize cannot
    // fit; checking this first stops a corrupt count from driving long loops. E.g. with 100 bytes
    // left and 4-byte code words, any count over 25 fails. A count that passes is written out.
    if (static_cast<std::size_t>(n) > left() / elementSize) {
        return fail("unexpected end");
    }
    *count = static_cast<std::size_t>(n);
    writeUnsigned(static_cast<std::uint32_t>(n), 4);
    return true;
}

// Output counterpart of readUnsigned, in the byte order run chose.
void Converter::writeUnsigned(std::uint64_t value, int size) {
    char bytes[8];
    for (int i = 0; i < size; ++i) {
        bytes[mOutLittle ? i : size - 1 - i] = static_cast<char>(value >> (8 * i));
    }
    mOut.append(bytes, static_cast<std::size_t>(size));
}

bool Converter::copyInt() {
    std::int32_t v;
    if (!readInt(&v)) {
        return false;
    }
    writeUnsigned(static_cast<std::uint32_t>(v), 4);
    return true;
}

// Copies size bytes made of words of wordSize bytes (1 copies them as they are).
bool Converter::copyBlock(std::size_t size, int wordSize) {
    if (left() < size) {
        return fail("unexpected end");
    }
    // A little-endian output matches the input, so the bytes go across unchanged; otherwise each
    // word is reversed. readUnsigned cannot fail in the loop, because left() was checked for the
    // whole size and every multi-byte caller passes a multiple of wordSize.
    if (wordSize == 1 || mOutLittle) {
        mOut.append(reinterpret_cast<const char*>(mData + mPos), size);
        mPos += size;
        return true;
    }
    for (std::size_t i = 0; i < size; i += static_cast<std::size_t>(wordSize)) {
        std::uint64_t v = 0;
        readUnsigned(wordSize, &v);
        writeUnsigned(v, wordSize);
    }
    return true;
}

bool Converter::copyString() {
    std::uint64_t size;
    // The size is read at the input width (mInSizeT, from header byte 8) and written at the output
    // width; e.g. an 8-byte size of 5 becomes 05 00 00 00 for 4-byte little-endian output.
    if (!readUnsigned(mInSizeT, &size)) {
        return false;
    }
    if (size > left()) {
        return fail("unexpected end");
    }
    // A 4-byte output field holds at most 2^32-1.
    if (mOutSizeT < 8 && size > 0xFFFFFFFFu) {
        return fail("string too long");
    }
    writeUnsigned(size, mOutSizeT);
    return copyBlock(static_cast<std::size_t>(size), 1);
}

bool Converter::copyFunction(int depth) {
    // kMaxDepth limits how deep the recursion over nested functions can go.
    if (depth > DeviceChunk::kMaxDepth) {
        return fail("code too deep");
    }
    // source, line defined, last line defined, upvalue and parameter counts, vararg flag and
    // stack size
    if (!copyString() || !copyInt() || !copyInt() || !copyBlock(4, 1)) {
        return false;
    }
    std::size_t n;
    // Instructions are 4-byte words, each reversed for big-endian output.
    if (!readCount(4, &n) || !copyBlock(n * 4, 4)) {  // code
        return false;
    }
    // Every constant takes at least its type byte, so the element size is 1.
    if (!readCount(1, &n)) {  // constants
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (left() < 1) {
            return fail("unexpected end");
        }
        unsigned char type = mData[mPos++];
        mOut += static_cast<char>(type);
        bool ok;
        switch (type) {
            case 0:  // nil
                ok = true;
                break;
            case 1:  // boolean
                ok = copyBlock(1, 1);
                break;
            case 3:  // number
                // A number is copied as a single 8-byte word, so for big-endian output all eight
                // bytes are reversed together.
                ok = copyBlock(8, 8);
                break;
            case 4:  // string
                ok = copyString();
                break;
            default:
                ok = fail("bad constant");
                break;
        }
        if (!ok) {
            return false;
        }
    }
    if (!readCount(1, &n)) {  // nested functions
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!copyFunction(depth + 1)) {
            return false;
        }
    }
    if (!readCount(4, &n) || !copyBlock(n * 4, 4)) {  // line numbers
        return false;
    }
    if (!readCount(1, &n)) {  // local variables
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!copyString() || !copyInt() || !copyInt()) {
            return false;
        }
    }
    if (!readCount(1, &n)) {  // upvalue names
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!copyString()) {
            return false;
        }
    }
    // Bytes that follow the top-level function are not examined.
    return true;
}

bool Converter::run(bool device, unsigned sizeT, std::string& why) {
    const unsigned char* h = mData;
    // The input must have a known signature, the version in byte 4, 1 in byte 6, 4 or 8 in byte 8
    // (the input size_t width copyString uses) and the other fixed bytes; sizeT must be 4 or 8.
    bool headerOk = mLen >= DeviceChunk::kHeaderSize &&
                    (std::memcmp(h, kLuaSignature, 4) == 0 ||
                     std::memcmp(h, DeviceChunk::kDeviceSignature, 4) == 0) &&
                    h[4] == kVersion && h[5] == 0 && h[6] == 1 && h[7] == 4 &&
                    (h[8] == 4 || h[8] == 8) && h[9] == 4 && h[10] == 8 && h[11] == 0 &&
                    (sizeT == 4 || sizeT == 8);
    if (!headerOk) {
        // Input shorter than the header that begins like a chunk is reported as cut short rather
        // than malformed; mLen > 0 guards the read of h[0].
        why = mLen < DeviceChunk::kHeaderSize && mLen > 0 &&
                      (h[0] == '\033' || (mLen >= 4 && std::memcmp(h, "9QRV", 4) == 0))
                  ? "unexpected end"
                  : "bad header";
        return false;
    }
    mInSizeT = h[8];
    // Device output is always little-endian; native output follows the host.
    mOutLittle = device || hostLittleEndian();
    mOutSizeT = static_cast<int>(sizeT);
    mOut.clear();
    // Leaves room to grow, since widening string sizes from 4 to 8 bytes makes the output longer.
    mOut.reserve(mLen + mLen / 4);
    mOut.append(device ? DeviceChunk::kDeviceSignature : kLuaSignature, 4);
    // Repeats the fixed bytes of the accepted header, except the byte order flag and the size_t
    // width, which now describe the output.
    const char rest[8] = {static_cast<char>(kVersion),
                          0,
                          static_cast<char>(mOutLittle ? 1 : 0),
                          4,
                          static_cast<char>(sizeT),
                          4,
                          8,
                          0};
    mOut.append(rest, 8);
    // Reading resumes after the input header; the top function is depth 1.
    mPos = DeviceChunk::kHeaderSize;
    if (!copyFunction(1)) {
        why = mWhy;
        return false;
    }
    return true;
}

}  // namespace

// A quick test on the first byte or the device signature; nothing after that is checked.
bool DeviceChunk::looksPrecompiled(const char* data, std::size_t len) {
    return len > 0 &&
           (data[0] == '\033' || (len >= 4 && std::memcmp(data, kDeviceSignature, 4) == 0));
}

bool DeviceChunk::convert(const char* data, std::size_t len, bool device, unsigned sizeT,
                          std::string& out, std::string& why) {
    Converter converter(reinterpret_cast<const unsigned char*>(data), len, out);
    return converter.run(device, sizeT, why);
}

// Uses this build's size_t width, in the host's byte order.
bool DeviceChunk::toNative(const char* data, std::size_t len, std::string& out, std::string& why) {
    return convert(data, len, false, sizeof(std::size_t), out, why);
}

// Uses 4-byte sizes, little-endian.
bool DeviceChunk::toDevice(const char* data, std::size_t len, std::string& out, std::string& why) {
    return convert(data, len, true, 4, out, why);
}
