#pragma once

#include <cstddef>
#include <type_traits>

// A growable byte buffer in plain memory. It has no destructor on purpose: it may stay alive
// across a script error (which unwinds with longjmp), so its owner frees the storage with
// release() — the XML library keeps it in a script value whose collector does so.
class XmlBuffer {
  public:
    // Appends n bytes; false (buffer unchanged) when memory runs out.
    bool append(const void* bytes, std::size_t n);
    bool appendByte(unsigned char byte) { return append(&byte, 1); }
    // Makes room for n more bytes; false when memory runs out.
    bool reserve(std::size_t n);
    // Overwrites n bytes at offset (which must lie inside the buffer).
    void patch(std::size_t offset, const void* bytes, std::size_t n);

    const char* data() const { return mData; }
    std::size_t size() const { return mSize; }
    void clear() { mSize = 0; }
    // Frees the storage; the buffer is empty and usable afterwards.
    void release();

  private:
    char* mData = nullptr;
    std::size_t mSize = 0;
    std::size_t mCapacity = 0;
};

static_assert(std::is_trivially_destructible_v<XmlBuffer>);
