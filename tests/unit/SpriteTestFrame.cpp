#include "SpriteTestFrame.h"

extern "C" {
#include <lauxlib.h>
}

#include <string>

#include "SpriteTestSupport.h"
#include "SpriteTestWidget.h"
#include "platform/EngineClock.h"
#include "script/BoundObject.h"
#include "script/ScriptBinding.h"

SpriteTestFrame::SpriteTestFrame(int width, int height) {
    startVideo(width, height, 16);
    EngineClock::useVirtual(true);
    registerMediaFunctions();
    registerPlatformFunctions();
    registerFrameFunctions();
    lua_State* L = lua();
    lua_register(L, "setLuaDel", setLuaDel);
    ScriptBinding<SpriteTestWidget>::registerClass(L);
    exec("S_SetVideoMode(" + std::to_string(width) + ", " + std::to_string(height) +
         ", 16, 0); S_ShowCursor(0); init_gui()");
}

SpriteTestFrame::~SpriteTestFrame() {
    EngineClock::useVirtual(false);
}

std::string SpriteTestFrame::exec(const std::string& code) {
    lua_State* L = lua();
    if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)";
        lua_pop(L, 1);
        return message;
    }
    return "";
}

std::string SpriteTestFrame::eval(const std::string& expression) {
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

void SpriteTestFrame::frames(int n) {
    setFrameLimit(frameNumber() + n);
    setRunning(true);
    run();
}
