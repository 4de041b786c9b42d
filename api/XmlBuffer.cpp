/*
 * Growable byte storage on malloc and realloc: append copies bytes to the end after reserve makes
 * room, patch overwrites bytes already written, and release frees everything.
 */
#include "api/XmlBuffer.h"

#include <cstdlib>
#include <cstring>

// Starts at 256 bytes, or the current capacity, and doubles until n more bytes fit: size 0 with n
// 300 grows to 512. It stops before doubling could overflow, and a failed realloc keeps the old
// storage.
bool XmlBuffer::reserve(std::size_t n) {
    if (n > mCapacity - mSize) {
        std::size_t capacity = mCapacity == 0 ? 256 : mCapacity;
        while (capacity - mSize < n) {
            if (capacity > (static_cast<std::size_t>(-1) >> 1)) {
                return false;
            }
            capacity *= 2;
        }
        void* grown = std::realloc(mData, capacity);
        if (grown == nullptr) {
            return false;
        }
        mData = static_cast<char*>(grown);
        mCapacity = capacity;
    }
    return true;
}

bool XmlBuffer::append(const void* bytes, std::size_t n) {
    if (n == 0) {
        return true;
    }
    if (n > mCapacity - mSize && !reserve(n)) {
        return false;
    }
    std::memcpy(mData + mSize, bytes, n);
    mSize += n;
    return true;
}

void XmlBuffer::patch(std::size_t offset, const void* bytes, std::size_t n) {
    std::memcpy(mData + offset, bytes, n);
}

void XmlBuffer::release() {
    std::free(mData);
    mData = nullptr;
    mSize = 0;
    mCapacity = 0;
}
