#pragma once

extern "C" {
#include <lauxlib.h>
}

// Registers plain script functions so that no C++ exception crosses the interpreter: each is
// called through a guard that counts it as a running call (like a bound method), turns an
// exception into a script error with its message, and raises the error of a script callback
// the GUI made inside it once the function is back.
class GuardedFunctions {
  public:
    // Sets each function of the list (ended by a null name) as a global.
    static void registerGlobals(lua_State* L, const luaL_Reg* functions);
    // Opens the library table name (created if needed, as luaL_register does), sets the
    // functions in it and leaves it on the stack.
    static void registerLibrary(lua_State* L, const char* name, const luaL_Reg* functions);

  private:
    static void setFunctions(lua_State* L, int table, const luaL_Reg* functions);
    static int call(lua_State* L);
};
