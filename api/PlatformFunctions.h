#pragma once

extern "C" {
#include <lauxlib.h>
}

// The platform services offered to scripts (paths, clock, files, window, browser).
class PlatformFunctions {
  public:
    // The functions in their registration order (setLuaDel among them).
    static const luaL_Reg kFunctions[];
    // The "bit" library; the "xml" library (its save directory set from the game's).
    static void openBit(lua_State* L);
    static void openXml(lua_State* L);
};
