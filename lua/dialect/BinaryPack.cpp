/*
 * Implements string.pack and string.unpack over a format that BinaryPack::next parses one item at
 * a time, keeping the current byte order and the first format error as its state. pack walks the
 * items and takes one argument per repetition, adding to a Lua buffer the number bytes, or an
 * optional length prefix followed by the string bytes (narrow or 16-bit wide units). unpack walks
 * the same items over the data from a start position, pushing one value per repetition and finally
 * the 1-based position after the last byte read. Both raise a format error only after the walk,
 * because next simply stops returning items when the format is bad.
 */
#include "lua/dialect/BinaryPack.h"

extern "C" {
#include <lauxlib.h>
}
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "lua/dialect/WideString.h"

// Skips whitespace and takes order letters as state, then reads one letter (with an optional w
// prefix) and an optional decimal count; e.g. "<i3" sets Little, then yields 'i' with count 3.
// Once mError is set, the loop condition makes every later call return false.
bool BinaryPack::next(Item& item) {
    while (mFormat < mEnd && mError == nullptr) {
        char c = *mFormat++;
        switch (c) {
            case ' ':
            case '\t':
            case '\n':
            case '\r':
                continue;
            case '<':
                mOrder = Order::Little;
                continue;
            case '>':
                mOrder = Order::Big;
                continue;
            case '=':
                mOrder = nativeOrder();
                continue;
            default:
                break;
        }
        item.wide = false;
        if (c == 'w') {
            // 'w' needs a string letter right after it; lengthSize is negative for every other
            // letter, so "wi" or a trailing "w" fails here.
            if (mFormat >= mEnd || lengthSize(*mFormat) < 0) {
                mError = "invalid format option 'w' (it must come right before z, p, P or s)";
                return false;
            }
            item.wide = true;
            c = *mFormat++;
        }
        // An unknown letter is stored in mBadLetter for the '%c' in this message; the other
        // messages contain no directive, so formatError's extra argument does not change them.
        if (numberSize(c) == 0 && lengthSize(c) < 0) {
            mBadLetter = c;
            mError = "invalid format option '%c'";
            return false;
        }
        item.letter = c;
        item.count = 1;
        // Without digits the count stays 1; "i0" is accepted and makes the item take no values.
        if (mFormat < mEnd && *mFormat >= '0' && *mFormat <= '9') {
            std::uint64_t count = 0;
            while (mFormat < mEnd && *mFormat >= '0' && *mFormat <= '9') {
                count = count * 10 + static_cast<std::uint64_t>(*mFormat++ - '0');
                // Checked after each digit, so the count cannot pass 2^31-1 before it is narrowed
                // to 32 bits, however many digits follow.
                if (count > 0x7FFFFFFF) {
                    mError = "invalid format (repeat count too large)";
                    return false;
                }
            }
            item.count = static_cast<std::uint32_t>(count);
        }
        return true;
    }
    return false;
}

// Stores 1 in a 16-bit value and reads its first byte in memory: 1 there means the low byte comes
// first.
BinaryPack::Order BinaryPack::nativeOrder() {
    const std::uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 1 ? Order::Little : Order::Big;
}

int BinaryPack::numberSize(char letter) {
    switch (letter) {
        case 'b':
        case 'B':
            return 1;
        case 'h':
        case 'H':
            return 2;
        case 'i':
        case 'I':
        case 'f':
            return 4;
        case 'd':
            return 8;
        default:
            return 0;
    }
}

bool BinaryPack::isSigned(char letter) {
    return letter == 'b' || letter == 'h' || letter == 'i';
}

int BinaryPack::lengthSize(char letter) {
    switch (letter) {
        case 'z':
            return 0;
        case 'p':
            return 1;
        case 'P':
            return 2;
        case 's':
            return 4;
        default:
            return -1;
    }
}

// Writes the low size bytes of value, byte i holding bits 8i to 8i+7; e.g. 0x1234 with size 2
// gives 34 12 little-endian and 12 34 big-endian. Higher bits are dropped.
void BinaryPack::putInteger(std::uint64_t value, int size, Order order, unsigned char* out) {
    for (int i = 0; i < size; ++i) {
        unsigned char byte = static_cast<unsigned char>(value >> (8 * i));
        out[order == Order::Little ? i : size - 1 - i] = byte;
    }
}

// Inverse of putInteger, zero-extended to 64 bits.
std::uint64_t BinaryPack::getInteger(const unsigned char* in, int size, Order order) {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        std::uint64_t byte = in[order == Order::Little ? i : size - 1 - i];
        value |= byte << (8 * i);
    }
    return value;
}

namespace {

// error() serves as the format string with badLetter as its argument, and the result is raised
// against argument 1, the format.
int formatError(lua_State* L, const BinaryPack& format) {
    lua_pushfstring(L, format.error(), format.badLetter());
    return luaL_argerror(L, 1, lua_tostring(L, -1));
}

void addNumber(lua_State* L, luaL_Buffer* b, char letter, BinaryPack::Order order, int arg) {
    lua_Number v = luaL_checknumber(L, arg);
    int size = BinaryPack::numberSize(letter);
    unsigned char bytes[8];
    if (letter == 'd') {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        BinaryPack::putInteger(bits, 8, order, bytes);
    } else if (letter == 'f') {
        float f;
        // A finite value beyond float range becomes an infinity of the same sign, because
        // converting an out-of-range double to float is undefined in C++; infinities and NaN
        // convert directly.
        if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
            f = v > 0 ? HUGE_VALF : -HUGE_VALF;
        } else {
            f = static_cast<float>(v);
        }
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        BinaryPack::putInteger(bits, 4, order, bytes);
    } else {
        // Integers are truncated toward zero and checked against the letter's range: for 'b' the
        // limit is 256, so -128..127 pass and 128 raises, while 'B' takes 0..255. A NaN fails both
        // tests and raises too.
        lua_Number t = std::trunc(v);
        double limit = std::ldexp(1.0, 8 * size);
        bool ok =
            BinaryPack::isSigned(letter) ? t >= -limit / 2 && t < limit / 2 : t >= 0 && t < limit;
        if (!ok) {
            lua_pushfstring(L, "value out of range for format '%c'", letter);
            luaL_argerror(L, arg, lua_tostring(L, -1));
        }
        // Negative values pass through int64 so the bytes come out in two's complement: -1 packed
        // as 'h' writes FF FF.
        std::uint64_t bits = t < 0 ? static_cast<std::uint64_t>(static_cast<std::int64_t>(t))
                                   : static_cast<std::uint64_t>(t);
        BinaryPack::putInteger(bits, size, order, bytes);
    }
    luaL_addlstring(b, reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

void addLength(lua_State* L, luaL_Buffer* b, char letter, BinaryPack::Order order, int arg,
               std::size_t n) {
    int size = BinaryPack::lengthSize(letter);
    // 'z' has no length prefix; addString adds its terminator.
    if (size == 0) {
        return;
    }
    // The length has to fit its prefix: at most 255 for 'p', 65535 for 'P' and 2^32-1 for 's'. For
    // wide strings n counts 16-bit units, not bytes.
    if (size < 8 && n >= (static_cast<std::uint64_t>(1) << (8 * size))) {
        lua_pushfstring(L, "string too long for format '%c'", letter);
        luaL_argerror(L, arg, lua_tostring(L, -1));
    }
    unsigned char bytes[4];
    BinaryPack::putInteger(n, size, order, bytes);
    luaL_addlstring(b, reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

void addString(lua_State* L, luaL_Buffer* b, const BinaryPack::Item& item, BinaryPack::Order order,
               int arg) {
    if (!item.wide) {
        std::size_t n = 0;
        const char* s = luaL_checklstring(L, arg, &n);
        // A zero inside a 'z' string would end it early when unpacking, so it is refused.
        if (item.letter == 'z' && std::memchr(s, 0, n) != nullptr) {
            luaL_argerror(L, arg, "string contains zeros");
        }
        addLength(L, b, item.letter, order, arg, n);
        luaL_addlstring(b, s, n);
        if (item.letter == 'z') {
            luaL_addchar(b, '\0');
        }
        return;
    }
    std::size_t n = 0;
    const char16_t* units = WideString::check(L, arg, &n);
    if (item.letter == 'z') {
        for (std::size_t i = 0; i < n; ++i) {
            if (units[i] == 0) {
                luaL_argerror(L, arg, "string contains zeros");
            }
        }
    }
    addLength(L, b, item.letter, order, arg, n);
    // Goes one step past n only to write the zero unit that ends a wide 'z'; the other letters
    // stop at n. Each unit is written as 2 bytes in the current order.
    for (std::size_t i = 0; i <= n; ++i) {
        if (i == n && item.letter != 'z') {
            break;
        }
        unsigned char bytes[2];
        BinaryPack::putInteger(i < n ? units[i] : 0, 2, order, bytes);
        luaL_addlstring(b, reinterpret_cast<const char*>(bytes), 2);
    }
}

int pack(lua_State* L) {
    std::size_t len = 0;
    const char* fmt = luaL_checklstring(L, 1, &len);
    BinaryPack format(fmt, len);
    BinaryPack::Item item;
    // arg starts at the format and moves forward before each value, so the first value is argument
    // 2; a missing value raises through the luaL_check calls.
    int arg = 1;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    while (format.next(item)) {
        for (std::uint32_t k = 0; k < item.count; ++k) {
            ++arg;
            if (BinaryPack::numberSize(item.letter) > 0) {
                addNumber(L, &b, item.letter, format.order(), arg);
            } else {
                addString(L, &b, item, format.order(), arg);
            }
        }
    }
    // Items before the malformed part of the format are already in the buffer, but the format
    // error is raised anyway.
    if (format.error() != nullptr) {
        return formatError(L, format);
    }
    luaL_pushresult(&b);
    return 1;
}

// Shared "too short" error for the data argument; [[noreturn]] lets callers go on as though the
// check had passed.
[[noreturn]] void shortData(lua_State* L) {
    luaL_argerror(L, 2, "data string too short");
    std::abort();  // not reached: luaL_argerror does not return
}

void pushNumber(lua_State* L, const unsigned char* in, char letter, BinaryPack::Order order) {
    int size = BinaryPack::numberSize(letter);
    std::uint64_t bits = BinaryPack::getInteger(in, size, order);
    if (letter == 'd') {
        double d;
        std::memcpy(&d, &bits, 8);
        lua_pushnumber(L, d);
    } else if (letter == 'f') {
        std::uint32_t b32 = static_cast<std::uint32_t>(bits);
        float f;
        std::memcpy(&f, &b32, 4);
        lua_pushnumber(L, f);
    } else if (BinaryPack::isSigned(letter)) {
        // Sign-extends a size-byte value by flipping the sign bit and then subtracting it: for
        // 'h', bits 0xFFFF give 0x7FFF - 0x8000 = -1, and 0x7FFF stays 32767.
        std::uint64_t sign = static_cast<std::uint64_t>(1) << (8 * size - 1);
        std::int64_t value =
            static_cast<std::int64_t>(bits ^ sign) - static_cast<std::int64_t>(sign);
        lua_pushnumber(L, static_cast<lua_Number>(value));
    } else {
        lua_pushnumber(L, static_cast<lua_Number>(bits));
    }
}

// Reads one string item at data[pos]; returns the position after it.
std::size_t pushString(lua_State* L, const unsigned char* data, std::size_t len, std::size_t pos,
                       const BinaryPack::Item& item, BinaryPack::Order order) {
    std::size_t unit = item.wide ? 2 : 1;
    std::size_t count;  // characters
    std::size_t skip = 0;
    int size = BinaryPack::lengthSize(item.letter);
    // For 'z' the units are scanned up to a zero one; count leaves out the terminator and skip
    // moves the returned position past it. Reaching the end of the data raises instead.
    if (size == 0) {
        count = 0;
        for (;;) {
            if (len - pos < unit * (count + 1)) {
                luaL_argerror(L, 2, "unfinished string for format 'z'");
            }
            if (BinaryPack::getInteger(data + pos + unit * count, static_cast<int>(unit), order) ==
                0) {
                break;
            }
            ++count;
        }
        skip = unit;
    } else {
        if (len - pos < static_cast<std::size_t>(size)) {
            shortData(L);
        }
        count = static_cast<std::size_t>(BinaryPack::getInteger(data + pos, size, order));
        pos += static_cast<std::size_t>(size);
        // Divides instead of multiplying count by unit, so a huge prefix cannot wrap around; e.g.
        // 5 bytes left, wide, count 3: 5/2 = 2 < 3 raises.
        if ((len - pos) / unit < count) {
            shortData(L);
        }
    }
    if (!item.wide) {
        lua_pushlstring(L, reinterpret_cast<const char*>(data + pos), count);
    } else {
        // The decoded units are placed in a scratch userdata, and lua_remove then takes it out
        // from below the value WideString::push leaves, so one value remains.
        char16_t* units = static_cast<char16_t*>(lua_newuserdata(L, count * 2 + 1));
        for (std::size_t i = 0; i < count; ++i) {
            units[i] = static_cast<char16_t>(BinaryPack::getInteger(data + pos + 2 * i, 2, order));
        }
        WideString::push(L, units, count);
        lua_remove(L, -2);
    }
    return pos + count * unit + skip;
}

int unpack(lua_State* L) {
    std::size_t formatLen = 0;
    const char* fmt = luaL_checklstring(L, 1, &formatLen);
    std::size_t len = 0;
    const unsigned char* data =
        reinterpret_cast<const unsigned char*>(luaL_checklstring(L, 2, &len));
    // A negative start counts from the end: with 10 data bytes, -1 becomes 10, the last byte. The
    // check then allows 1 through len+1, where len+1 is the position just past the end.
    lua_Integer init = luaL_optinteger(L, 3, 1);
    if (init < 0) {
        init += static_cast<lua_Integer>(len) + 1;
    }
    luaL_argcheck(L, init >= 1 && static_cast<std::size_t>(init) <= len + 1, 3,
                  "initial position out of string");
    std::size_t pos = static_cast<std::size_t>(init) - 1;
    BinaryPack format(fmt, formatLen);
    BinaryPack::Item item;
    int results = 0;
    while (format.next(item)) {
        for (std::uint32_t k = 0; k < item.count; ++k) {
            // Two slots are needed because the wide string path holds the scratch userdata and the
            // result at the same time.
            luaL_checkstack(L, 2, "too many results to unpack");
            int size = BinaryPack::numberSize(item.letter);
            if (size > 0) {
                if (len - pos < static_cast<std::size_t>(size)) {
                    shortData(L);
                }
                pushNumber(L, data + pos, item.letter, format.order());
                pos += static_cast<std::size_t>(size);
            } else {
                pos = pushString(L, data, len, pos, item, format.order());
            }
            ++results;
        }
    }
    if (format.error() != nullptr) {
        return formatError(L, format);
    }
    // The last result is the 1-based position after the last byte read; e.g. unpacking one 'i'
    // from position 1 returns the value and 5.
    lua_pushinteger(L, static_cast<lua_Integer>(pos) + 1);
    return results + 1;
}

}  // namespace

// Expects the target table on top of the stack; each lua_setfield pops the function it stored, so
// the stack ends as it began.
void BinaryPack::open(lua_State* L) {
    lua_pushcfunction(L, pack);
    lua_setfield(L, -2, "pack");
    lua_pushcfunction(L, unpack);
    lua_setfield(L, -2, "unpack");
}
