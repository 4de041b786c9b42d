/*
 * Wraps a state made by LuaState::create so tests can compile dialect source with
 * ScriptDialect::load and read results or errors back as strings. Each method records the stack
 * top first and restores it on every path, so one object can run many chunks in turn.
 */
#include "DialectLua.h"

extern "C" {
#include <lauxlib.h>
}

#include "lua/host/LuaState.h"
#include "lua/dialect/ScriptDialect.h"

// mL is taken from mState, which works because mState is declared first in the class.
DialectLua::DialectLua() : mState(LuaState::create()), mL(mState->state()) {}

DialectLua::~DialectLua() {
    delete mState;
}

std::string DialectLua::run(const std::string& source) {
    int top = lua_gettop(mL);
    if (ScriptDialect::load(mL, source.data(), source.size(), "=test") != 0) {
        std::string message = std::string("load error: ") + lua_tostring(mL, -1);
        lua_settop(mL, top);
        return message;
    }
    if (lua_pcall(mL, 0, LUA_MULTRET, 0) != 0) {
        const char* text = lua_tostring(mL, -1);
        // lua_tostring gives null for an error value that is neither a string nor a number, hence
        // the placeholder.
        std::string message = std::string("run error: ") + (text ? text : "(no message)");
        lua_settop(mL, top);
        return message;
    }
    std::string out;
    int n = lua_gettop(mL);
    for (int i = top + 1; i <= n; ++i) {
        lua_getglobal(mL, "tostring");
        lua_pushvalue(mL, i);
        lua_call(mL, 1, 1);
        if (i > top + 1) {
            out += ",";
        }
        std::size_t len = 0;
        const char* text = lua_tolstring(mL, -1, &len);
        out.append(text ? text : "?", text ? len : 1);
        lua_pop(mL, 1);
    }
    lua_settop(mL, top);
    return out;
}

std::string DialectLua::loadError(const std::string& source, const char* chunkname) {
    int top = lua_gettop(mL);
    std::string result = "loaded";
    if (ScriptDialect::load(mL, source.data(), source.size(), chunkname) != 0) {
        result = lua_tostring(mL, -1);
    }
    lua_settop(mL, top);
    return result;
}
