/*
 * Runs script text on the frame's Lua state for tests. exec loads and calls code and turns a
 * failure into its message. eval builds on exec: it stores tostring of the expression in the
 * global result, overwriting any earlier value, and reads it back. The constructor prepares video
 * and registrations before any of these run.
 */
#include "ScriptTestFrame.h"

extern "C" {
#include <lauxlib.h>
}

#include "SdlTestSupport.h"

ScriptTestFrame::ScriptTestFrame() {
    startVideoDriver();  // before the frame's registrations
    registerMediaFunctions();
    registerPlatformFunctions();
    registerFrameFunctions();
}

void ScriptTestFrame::start(int width, int height) {
    exec("assert(S_SetVideoMode(" + std::to_string(width) + ", " + std::to_string(height) +
         ", 16, 0)); S_ShowCursor(0); init_gui()");
}

std::string ScriptTestFrame::exec(const std::string& code) {
    lua_State* L = lua();
    if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        // A non-string error value, such as a table, gives "(no message)"; popping it keeps the
        // stack level.
        std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)";
        lua_pop(L, 1);
        return message;
    }
    return "";
}

std::string ScriptTestFrame::eval(const std::string& expression) {
    std::string error = exec("result = tostring(" + expression + ")");
    if (!error.empty()) {
        return "error: " + error;
    }
    lua_State* L = lua();
    lua_getglobal(L, "result");
    std::string value = lua_tostring(L, -1);
    lua_pop(L, 1);
    return value;
}

void ScriptTestFrame::collect() {
    lua_gc(lua(), LUA_GCCOLLECT, 0);
    lua_gc(lua(), LUA_GCCOLLECT, 0);
}
