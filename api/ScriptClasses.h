#pragma once

extern "C" {
#include <lua.h>
}

// The one list of the bound classes, in their registration order. Each class is registered
// with ScriptBinding<Class>::registerClass(L) in the slot named after it.
class ScriptClasses {
  public:
    static void registerGameClasses(lua_State* L);      // FindDiffPic, FindDiffContainer
    static void registerMediaClasses(lua_State* L);     // Music, Sound
    static void registerPlatformClasses(lua_State* L);  // TrueType_Font
    static void registerFrameClasses(lua_State* L);     // SpriteManager and the widgets
};
