#pragma once

extern "C" {
#include <lua.h>
}
#include <cstddef>
#include <string>

// The wide-string value type of the dialect: 16-bit characters in a userdata whose metatable
// makes it behave like a string (`#`, `..`, `<`, `<=`, methods from the "wstring" library,
// tostring giving its UTF-8 text). Equal contents are one value: every wide string is
// interned in a weak table keyed by its characters, so wide strings compare with `==` and
// serve as table keys. Byte strings convert from UTF-8 (invalid bytes read as U+FFFD, lone
// surrogates in their three-byte form are accepted); numbers convert with "%.14g".
class WideString {
  public:
    static constexpr const char* kTypeName = "wstring";

    // Plain conversions.
    static std::u16string fromUtf8(const std::string& text);
    static std::string toUtf8(const std::u16string& text);
    // The same without allocating: count first, then fill a buffer of that size.
    static std::size_t unitsForUtf8(const char* text, std::size_t len);
    static void decodeUtf8(const char* text, std::size_t len, char16_t* out);
    static std::size_t bytesForUnits(const char16_t* units, std::size_t n);
    static void encodeUtf8(const char16_t* units, std::size_t n, char* out);
    // <0, 0, >0 as a compares to b character by character.
    static int compare(const char16_t* a, std::size_t na, const char16_t* b, std::size_t nb);

    // Opens the "wstring" library, the global `towstring`, the `type` that knows wide strings,
    // and the string method that wide literals compile to. Returns the library table.
    static int open(lua_State* L);

    // Pushes the wide string with these characters (interned). Raises only on memory errors.
    static void push(lua_State* L, const char16_t* units, std::size_t n);
    // Replaces the byte string on top of the stack, which holds characters in memory order,
    // by the wide string with those characters.
    static void internTop(lua_State* L);
    // Pushes the wide string converted from the byte string at index.
    static void pushFromUtf8(lua_State* L, int index);
    // Pushes a number converted with "%.14g".
    static void pushNumber(lua_State* L, lua_Number value);
    // Pushes the UTF-8 text of a wide string.
    static void pushUtf8(lua_State* L, const char16_t* units, std::size_t n);

    static bool is(lua_State* L, int index);
    // The characters of the wide string at index, or null when the value is not one.
    static const char16_t* get(lua_State* L, int index, std::size_t* n);
    // Like get, but converts a byte string or a number at index in place; raises the standard
    // argument error for other values.
    static const char16_t* check(lua_State* L, int index, std::size_t* n);
};
