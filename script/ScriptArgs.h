#pragma once

extern "C" {
#include <lua.h>
}
#include <cstdint>

// Argument readers shared by the script functions. Numbers become 32-bit integers by
// truncation toward zero; values outside the 32-bit range saturate and NaN reads as 0.
class ScriptArgs {
  public:
    static int32_t truncate(lua_Number value);
    // Any value: its number conversion truncated, 0 for non-numbers.
    static int32_t toInt(lua_State* L, int index);
    // Must be a number (or a numeric string); otherwise "bad argument #n to 'f' (bad argument)".
    static int32_t numberArg(lua_State* L, int index);
    // luaL_checknumber, truncated.
    static int32_t checkInt(lua_State* L, int index);
};
