#pragma once

extern "C" {
#include <lua.h>
}

// The platform services offered to scripts (paths, clock, files, window, browser).
class PlatformFunctions {
  public:
    // Registers the functions in their order (setLuaDel among them).
    static void registerAll(lua_State* L);
    // The "bit" and "xml" libraries.
    static void registerLibraries(lua_State* L);
};
