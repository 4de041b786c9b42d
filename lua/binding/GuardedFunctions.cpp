/*
 * Registers C functions so that each is wrapped in its own guard closure. registerGlobals and
 * registerLibrary pick the target table, setFunctions wraps every row, and call runs the real
 * function, kept as the closure's upvalue, between enterCall and leaveCall.
 */
#include "lua/binding/GuardedFunctions.h"

#include "lua/binding/ScriptBindingBase.h"

void GuardedFunctions::registerGlobals(lua_State* L, const luaL_Reg* functions) {
    setFunctions(L, LUA_GLOBALSINDEX, functions);
}

void GuardedFunctions::registerLibrary(lua_State* L, const char* name, const luaL_Reg* functions) {
    static const luaL_Reg kNone[] = {{nullptr, nullptr}};
    luaL_register(L, name, kNone);
    setFunctions(L, lua_gettop(L), functions);
}

void GuardedFunctions::setFunctions(lua_State* L, int table, const luaL_Reg* functions) {
    for (const luaL_Reg* row = functions; row->name != nullptr; ++row) {
        lua_pushcfunction(L, row->func);
        // The real function becomes upvalue 1 of a closure over call, so one guard serves every
        // row.
        lua_pushcclosure(L, call, 1);
        lua_setfield(L, table, row->name);
    }
}

int GuardedFunctions::call(lua_State* L) {
    lua_CFunction function = lua_tocfunction(L, lua_upvalueindex(1));
    ScriptBindingBase::enterCall(__builtin_frame_address(0));
    int results = 0;
    bool failed = false;
    try {
        results = function(L);
    } catch (...) {
        ScriptBindingBase::noteException();
        failed = true;
    }
    // leaveCall runs before either raise because a raise does not return here, so the call count
    // must already be lowered.
    ScriptBindingBase::leaveCall();
    if (failed) {
        ScriptBindingBase::raiseNotedException(L);
    }
    ScriptBindingBase::raiseKeptError(L);
    return results;
}
