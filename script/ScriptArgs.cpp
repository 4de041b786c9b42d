/*
 * Converts script numbers to 32-bit integers through truncate, which all three readers share; they
 * differ only in how they treat an argument that is not a number.
 */
#include "script/ScriptArgs.h"

extern "C" {
#include <lauxlib.h>
}
#include <cmath>
#include <limits>

int32_t ScriptArgs::truncate(lua_Number value) {
    if (std::isnan(value)) {
        return 0;
    }
    // The bounds are compared as lua_Number, so 3e9 saturates to 2147483647 and -3e9 to
    // -2147483648 before any cast.
    if (value >= static_cast<lua_Number>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= static_cast<lua_Number>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

int32_t ScriptArgs::toInt(lua_State* L, int index) {
    return truncate(lua_tonumber(L, index));
}

int32_t ScriptArgs::numberArg(lua_State* L, int index) {
    if (!lua_isnumber(L, index)) {
        // luaL_argerror raises and does not return.
        luaL_argerror(L, index, "bad argument");
    }
    return truncate(lua_tonumber(L, index));
}

int32_t ScriptArgs::checkInt(lua_State* L, int index) {
    return truncate(luaL_checknumber(L, index));
}
