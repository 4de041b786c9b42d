#pragma once

extern "C" {
#include <lua.h>
}

// The "xml" library for scripts.
class XmlLibrary {
  public:
    // Opens the library as the global "xml".
    static int open(lua_State* L);
};
