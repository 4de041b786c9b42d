/*
 * Reads script arguments and builds the interpreter-style argument errors. The errors are thrown
 * as ScriptError rather than raised, so the wrapper of the bound call raises them after the C++
 * frames unwind. Every check funnels into typeError and argError.
 */
#include "lua/binding/ScriptArgs.h"

extern "C" {
#include <lauxlib.h>
}
#include <cstdio>
#include <cstring>

#include "platform/Truncate.h"
#include "lua/binding/ScriptError.h"

int32_t ScriptArgs::truncate(lua_Number value) {
    return truncateToInt32(value);
}

int32_t ScriptArgs::toInt(lua_State* L, int index) {
    return truncate(lua_tonumber(L, index));
}

int32_t ScriptArgs::numberArg(lua_State* L, int index) {
    if (!lua_isnumber(L, index)) {
        argError(L, index, "bad argument");
    }
    return truncate(lua_tonumber(L, index));
}

int32_t ScriptArgs::checkInt(lua_State* L, int index) {
    return truncate(checkNumber(L, index));
}

lua_Number ScriptArgs::checkNumber(lua_State* L, int index) {
    lua_Number value = lua_tonumber(L, index);
    // lua_tonumber gives 0 for a non-number, so only a zero result needs the lua_isnumber test; a
    // real 0 or "0" passes.
    if (value == 0 && !lua_isnumber(L, index)) {
        typeError(L, index, lua_typename(L, LUA_TNUMBER));
    }
    return value;
}

lua_Number ScriptArgs::optNumber(lua_State* L, int index, lua_Number fallback) {
    // A missing or nil argument takes fallback; any other non-number is still a type error, e.g.
    // optNumber(L, 2, 1) with "x" throws.
    return lua_isnoneornil(L, index) ? fallback : checkNumber(L, index);
}

const char* ScriptArgs::checkString(lua_State* L, int index, std::size_t* length) {
    const char* text = lua_tolstring(L, index, length);
    if (text == nullptr) {
        typeError(L, index, lua_typename(L, LUA_TSTRING));
    }
    return text;
}

int ScriptArgs::argError(lua_State* L, int index, const char* message) {
    // The interpreter's own wording (luaL_argerror). A bound method's arguments count from
    // after the receiver, which is no longer on the stack, so index needs no adjustment.
    char text[ScriptError::kMessageSize];
    lua_Debug ar;
    // Level 0 is the running C function; without a record there is no function name to report.
    if (lua_getstack(L, 0, &ar) == 0) {
        std::snprintf(text, sizeof text, "bad argument #%d (%s)", index, message);
        throw ScriptError(text);
    }
    lua_getinfo(L, "n", &ar);
    // ar.name is null when the interpreter cannot name the caller, and '?' is printed instead.
    std::snprintf(text, sizeof text, "bad argument #%d to '%s' (%s)", index,
                  ar.name != nullptr ? ar.name : "?", message);
    throw ScriptError(text);
}

int ScriptArgs::typeError(lua_State* L, int index, const char* expected) {
    // A value whose metatable names its type (the dialect's wide strings) is called by that
    // name, as type() calls it.
    char got[64];
    // The plain type name, unless a string __name metafield overrides it; either is cut to 63
    // characters.
    std::snprintf(got, sizeof got, "%s", luaL_typename(L, index));
    if (luaL_getmetafield(L, index, "__name")) {
        if (lua_type(L, -1) == LUA_TSTRING) {
            std::snprintf(got, sizeof got, "%s", lua_tostring(L, -1));
        }
        lua_pop(L, 1);
    }
    char message[ScriptError::kMessageSize];
    std::snprintf(message, sizeof message, "%s expected, got %s", expected, got);
    argError(L, index, message);
}
