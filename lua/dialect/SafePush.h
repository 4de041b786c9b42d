#pragma once

extern "C" {
#include <lua.h>
}
#include <cstddef>
#include <string>

// Pushing text that lives in C++ objects without raising: the copy into the interpreter runs
// protected, so a memory error cannot skip the destructors of the caller's objects.
class SafePush {
  public:
    // Pushes a copy of the bytes. Returns 0, or an error status with the interpreter's error
    // message pushed in place of the text.
    static int string(lua_State* L, const char* data, std::size_t len);
    static int string(lua_State* L, const std::string& text) {
        return string(L, text.data(), text.size());
    }
};
