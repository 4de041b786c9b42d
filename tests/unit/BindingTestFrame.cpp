#include "BindingTestFrame.h"

extern "C" {
#include <lauxlib.h>
}
#include <SDL.h>

#include <cstdlib>

#include "TestContainer.h"
#include "TestThing.h"
#include "TestWidget.h"
#include "script/ScriptBinding.h"

namespace {

// SDL's video subsystem on the dummy driver, started before the frame exists.
bool startVideo() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

BindingTestFrame::BindingTestFrame() {
    startVideo();
    registerMediaFunctions();
    registerPlatformFunctions();
    registerFrameFunctions();
    lua_State* L = lua();
    lua_register(L, "setLuaDel", setLuaDel);
    ScriptBinding<TestWidget>::registerClass(L);
    ScriptBinding<TestContainer>::registerClass(L);
    ScriptBinding<TestThing>::registerClass(L);
    run("assert(S_SetVideoMode(64, 64, 16, 0)); init_gui()");
}

BindingTestFrame::~BindingTestFrame() = default;

void BindingTestFrame::onKeyAction(const char* id, int pressed, const char* text, int key) {
    mKeyActions.push_back(std::string(id) + " " + std::to_string(pressed) + " [" + text + "] " +
                          std::to_string(key));
    GameFrame::onKeyAction(id, pressed, text, key);
}

std::string BindingTestFrame::run(const std::string& code) {
    lua_State* L = lua();
    if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)";
        lua_pop(L, 1);
        return message;
    }
    return "";
}

std::string BindingTestFrame::eval(const std::string& expression) {
    std::string error = run("result = tostring(" + expression + ")");
    if (!error.empty()) {
        return "error: " + error;
    }
    lua_State* L = lua();
    lua_getglobal(L, "result");
    std::string value = lua_tostring(L, -1);
    lua_pop(L, 1);
    return value;
}

void BindingTestFrame::collect() {
    lua_gc(lua(), LUA_GCCOLLECT, 0);
    lua_gc(lua(), LUA_GCCOLLECT, 0);
}
