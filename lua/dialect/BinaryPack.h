#pragma once

extern "C" {
#include <lua.h>
}
#include <cstddef>
#include <cstdint>

// string.pack and string.unpack: binary data described by a format of item letters.
//
//   b B   signed / unsigned 8-bit integer      f   float (32-bit)
//   h H   signed / unsigned 16-bit integer     d   double (64-bit)
//   i I   signed / unsigned 32-bit integer
//   z     zero-terminated string               p   string after an 8-bit length
//   P     string after a 16-bit length         s   string after a 32-bit length
//   w     before z, p, P or s: the string is a wide string of 16-bit characters (lengths
//         and the terminator count characters)
//   <  >  =   little-endian, big-endian, native order from here on (native at the start)
//
// A decimal count after an item repeats it ("i3" is three integers); spaces are ignored.
class BinaryPack {
  public:
    enum class Order : std::uint8_t { Little, Big };

    struct Item {
        char letter;
        bool wide;
        std::uint32_t count;
    };

    BinaryPack(const char* format, std::size_t len) : mFormat(format), mEnd(format + len) {}

    // The next item (order characters are taken on the way); false at the end of the format
    // or when it is malformed, which error() then explains.
    bool next(Item& item);
    const char* error() const { return mError; }
    char badLetter() const { return mBadLetter; }
    Order order() const { return mOrder; }

    static Order nativeOrder();
    // Size in bytes of a number item (b B h H i I f d), 0 for string items.
    static int numberSize(char letter);
    static bool isSigned(char letter);
    // Size in bytes of the length before a string item (z has none).
    static int lengthSize(char letter);
    static void putInteger(std::uint64_t value, int size, Order order, unsigned char* out);
    static std::uint64_t getInteger(const unsigned char* in, int size, Order order);

    // Adds pack and unpack to the "string" table on top of the stack.
    static void open(lua_State* L);

  private:
    const char* mFormat;
    const char* mEnd;
    Order mOrder = nativeOrder();
    const char* mError = nullptr;
    char mBadLetter = 0;
};
