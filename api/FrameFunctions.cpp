/*
 * Defines the global functions that scripts call on the application frame, each a thin wrapper
 * that forwards to gFrameServices or hands out gListenerBridge as a listener pointer. They are
 * split into two luaL_Reg tables, one registered before the widget classes and one after. The
 * listener getters push light userdata, or a null pointer when there is no bridge.
 */
#include "api/FrameFunctions.h"

extern "C" {
#include <lauxlib.h>
}

#include "api/FrameServices.h"
#include "api/ListenerBridge.h"

namespace {

int setTopContainer(lua_State* L) {
    // Before a frame exists the call does nothing.
    if (gFrameServices != nullptr) {
        gFrameServices->setTopContainer(L, 1);
    }
    return 0;
}

int setEnableFps(lua_State* L) {
    // Any value is accepted; only nil and false turn the counter off.
    gFrameServices->setFpsEnabled(lua_toboolean(L, 1) != 0);
    return 0;
}

int initGui(lua_State*) {
    if (gFrameServices != nullptr) {
        gFrameServices->initGui();
    }
    return 0;
}

// The frame's address, which is also its key listener's.
int getGameFrameObject(lua_State* L) {
    lua_pushlightuserdata(
        L, gListenerBridge ? static_cast<gcn::KeyListener*>(gListenerBridge) : nullptr);
    return 1;
}

int getActionListener(lua_State* L) {
    lua_pushlightuserdata(
        L, gListenerBridge ? static_cast<gcn::ActionListener*>(gListenerBridge) : nullptr);
    return 1;
}

int getKeyListener(lua_State* L) {
    lua_pushlightuserdata(
        L, gListenerBridge ? static_cast<gcn::KeyListener*>(gListenerBridge) : nullptr);
    return 1;
}

int getFocusListener(lua_State* L) {
    lua_pushlightuserdata(
        L, gListenerBridge ? static_cast<gcn::FocusListener*>(gListenerBridge) : nullptr);
    return 1;
}

int getMouseListener(lua_State* L) {
    lua_pushlightuserdata(
        L, gListenerBridge ? static_cast<gcn::MouseListener*>(gListenerBridge) : nullptr);
    return 1;
}

int drawLoadingScreen(lua_State*) {
    gFrameServices->drawLoadingScreen();
    return 0;
}

int setRunning(lua_State* L) {
    // Any value is accepted; only nil and false count as stopped.
    gFrameServices->setRunning(lua_toboolean(L, 1) != 0);
    return 0;
}

int setNotifyText(lua_State* L) {
    // A number passes as text; any other non-string value is ignored, and the notice text stays as
    // it was.
    const char* text = lua_isstring(L, 1) ? lua_tostring(L, 1) : nullptr;
    if (text != nullptr) {
        gFrameServices->setNotifyText(text);
    }
    return 0;
}

int testFunction(lua_State*) {
    return 0;
}

}  // namespace

// Each table ends with {nullptr, nullptr}, the terminator that luaL_Reg arrays need.
const luaL_Reg FrameFunctions::kBeforeClasses[] = {
    {"SetTopContainer", setTopContainer},
    {"SetEnableFPS", setEnableFps},
    {nullptr, nullptr},
};

const luaL_Reg FrameFunctions::kAfterClasses[] = {
    {"init_gui", initGui},
    {"GetGameFrameObject", getGameFrameObject},
    {"GetActionListener", getActionListener},
    {"GetKeyListener", getKeyListener},
    {"GetFocusListener", getFocusListener},
    {"DrawLoadingScreen", drawLoadingScreen},
    {"setRunning", setRunning},
    {"GetMouseListener", getMouseListener},
    {"lua_SetNotifyText", setNotifyText},
    {"lua_test_fun", testFunction},
    {nullptr, nullptr},
};
