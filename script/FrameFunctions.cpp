/*
 * Script globals that act on the global game frame gGameFrame, installed by registerAll in one
 * pass, with the frame classes registered partway through. The four listener getters push the
 * frame as a light userdata converted to the named listener base, so each pointer carries that
 * base's address adjustment. A script must hand it back only where that same base is expected.
 */
#include "script/FrameFunctions.h"

extern "C" {
#include <lauxlib.h>
}

#include "runtime/GameFrame.h"
#include "script/ScriptClasses.h"

namespace {

int setTopContainer(lua_State* L) {
    if (gGameFrame != nullptr) {
        gGameFrame->setTopContainer(L, 1);
    }
    return 0;
}

int setEnableFps(lua_State* L) {
    // Any value is accepted: only nil and false turn it off.
    gGameFrame->setFpsEnabled(lua_toboolean(L, 1) != 0);
    return 0;
}

int initGui(lua_State*) {
    if (gGameFrame != nullptr) {
        gGameFrame->initGui();
    }
    return 0;
}

int getGameFrameObject(lua_State* L) {
    lua_pushlightuserdata(L, gGameFrame);
    return 1;
}

int getActionListener(lua_State* L) {
    // With no frame the result is a null light userdata, not nil.
    lua_pushlightuserdata(L, gGameFrame ? static_cast<gcn::ActionListener*>(gGameFrame) : nullptr);
    return 1;
}

int getKeyListener(lua_State* L) {
    lua_pushlightuserdata(L, gGameFrame ? static_cast<gcn::KeyListener*>(gGameFrame) : nullptr);
    return 1;
}

int getFocusListener(lua_State* L) {
    lua_pushlightuserdata(L, gGameFrame ? static_cast<gcn::FocusListener*>(gGameFrame) : nullptr);
    return 1;
}

int getMouseListener(lua_State* L) {
    lua_pushlightuserdata(L, gGameFrame ? static_cast<gcn::MouseListener*>(gGameFrame) : nullptr);
    return 1;
}

int drawLoadingScreen(lua_State*) {
    gGameFrame->drawLoadingScreen();
    return 0;
}

int setRunning(lua_State* L) {
    gGameFrame->setRunning(lua_toboolean(L, 1) != 0);
    return 0;
}

int setNotifyText(lua_State* L) {
    // Numbers pass lua_isstring and are converted to text in place; other types are ignored
    // without an error.
    const char* text = lua_isstring(L, 1) ? lua_tostring(L, 1) : nullptr;
    if (text != nullptr) {
        gGameFrame->setNotifyText(text);
    }
    return 0;
}

int testFunction(lua_State*) {
    return 0;
}

}  // namespace

void FrameFunctions::registerAll(lua_State* L) {
    lua_register(L, "SetTopContainer", setTopContainer);
    lua_register(L, "SetEnableFPS", setEnableFps);
    ScriptClasses::registerFrameClasses(L);
    lua_register(L, "init_gui", initGui);
    lua_register(L, "GetGameFrameObject", getGameFrameObject);
    lua_register(L, "GetActionListener", getActionListener);
    lua_register(L, "GetKeyListener", getKeyListener);
    lua_register(L, "GetFocusListener", getFocusListener);
    lua_register(L, "DrawLoadingScreen", drawLoadingScreen);
    lua_register(L, "setRunning", setRunning);
    lua_register(L, "GetMouseListener", getMouseListener);
    lua_register(L, "lua_SetNotifyText", setNotifyText);
    lua_register(L, "lua_test_fun", testFunction);
}
