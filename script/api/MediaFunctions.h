#pragma once

extern "C" {
#include <lua.h>
}

// Thin wrappers of SDL and SDL_mixer calls, lua_dofile and SDL_PushEvent.
class MediaFunctions {
  public:
    static void registerAll(lua_State* L);
    // Loads sc/<name> onto a new coroutine of L and resumes it once.
    static void doFile(lua_State* L, const char* name);
};
