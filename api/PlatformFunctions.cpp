#include "api/PlatformFunctions.h"

extern "C" {
#include <lauxlib.h>
#include <lua-bitop.h>
}

#include "platform/Platform.h"
#include "platform/AppPaths.h"
#include "lua/binding/BoundObject.h"
#include "lua/binding/GuardedFunctions.h"
#include "lua/binding/ScriptArgs.h"
#include "lua/host/LuaState.h"
#include "api/XmlLibrary.h"

namespace {

// QMD_Shell_Ie(text): opens the text (normally a web address) in the browser.
int shellIe(lua_State* L) {
    const char* text = lua_tostring(L, 1);
    Platform::openBrowser(text != nullptr ? text : "");
    return 0;
}

int getPlatformString(lua_State* L) {
    lua_pushstring(L, "wince");
    return 1;
}

// Pushes a built path; one that does not fit its buffer comes back empty, which every file
// operation fails on as on a missing file.
void pushPath(lua_State* L, const char (&path)[kPathSize], bool fits) {
    lua_pushstring(L, fits ? path : "");
}

// QMD_GetPathWithFileName(name): the application directory, a separator and name.
int getPathWithFileName(lua_State* L) {
    const char* name = ScriptArgs::checkString(L, 1);
    char path[kPathSize];
    bool fits = makeDataPath(path, name);
    pushPath(L, path, fits);
    return 1;
}

int getDataPath(lua_State* L) {
    lua_pushstring(L, gAppDir);
    return 1;
}

int getScreenSize(lua_State* L) {
    int width = 0;
    int height = 0;
    Platform::screenSize(width, height);
    lua_pushinteger(L, width);
    lua_pushinteger(L, height);
    return 2;
}

// CopyFile(source, destination) -> boolean
int copyFile(lua_State* L) {
    const char* source = ScriptArgs::checkString(L, 1);
    const char* destination = ScriptArgs::checkString(L, 2);
    bool copied = Platform::copyFile(source, destination);
    lua_pushboolean(L, copied);
    return 1;
}

// QMD_CheckMemoryEnough(kilobytes) -> boolean; a negative request is refused.
int checkMemoryEnough(lua_State* L) {
    int32_t kilobytes = ScriptArgs::checkInt(L, 1);
    bool enough = kilobytes >= 0 && Platform::checkMemory(static_cast<uint32_t>(kilobytes));
    lua_pushboolean(L, enough);
    return 1;
}

// QMD_SetCaption(text): the window's title; nil does nothing.
int setCaption(lua_State* L) {
    const char* text = lua_tostring(L, 1);
    if (text != nullptr) {
        Platform::setWindowCaption(text);
    }
    return 0;
}

// QMD_ActiveWindow(title) -> boolean, or nothing for nil.
int activeWindow(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        return 0;
    }
    const char* title = lua_tostring(L, 1);
    bool found = title != nullptr && Platform::activateWindow(title);
    lua_pushboolean(L, found);
    return 1;
}

// QMD_Get_Save_Path(): the application directory, a separator and "conf/" (gSaveDir and a
// separator: for an installed game, its directory in the player's data directory).
int getSavePath(lua_State* L) {
    char path[kPathSize];
    bool fits = makeDataPath(path, "conf/");
    pushPath(L, path, fits);
    return 1;
}

}  // namespace

const luaL_Reg PlatformFunctions::kFunctions[] = {
    {"QMD_Shell_Ie", shellIe},
    {"QMD_GetPlatformString", getPlatformString},
    {"QMD_GetPathWithFileName", getPathWithFileName},
    {"QMD_GetDataPath", getDataPath},
    {"QMD_GetScreenSize", getScreenSize},
    {"setLuaDel", setLuaDel},
    {"GetTickCount", LuaState::getTickCount},
    {"CopyFile", copyFile},
    {"QMD_CheckMemoryEnough", checkMemoryEnough},
    {"QMD_SetCaption", setCaption},
    {"QMD_ActiveWindow", activeWindow},
    {"QMD_Get_Save_Path", getSavePath},
    {nullptr, nullptr},
};

void PlatformFunctions::openBit(lua_State* L) {
    lua_pushcfunction(L, luaopen_bit);
    lua_pushstring(L, "bit");
    lua_call(L, 1, 0);
}

void PlatformFunctions::openXml(lua_State* L) {
    GuardedFunctions::registerLibrary(L, "xml", XmlLibrary::kFunctions);
    lua_pop(L, 1);
    // xml._save creates the save directory (QMD_Get_Save_Path) when a game has none yet.
    char saveDirectory[kPathSize];
    XmlLibrary::setSaveDirectory(
        gAppDir[0] != '\0' && makeDataPath(saveDirectory, "conf") ? saveDirectory : nullptr,
        gSaveDirIsPrivate);
}
