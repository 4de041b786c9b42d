#pragma once

extern "C" {
#include <lauxlib.h>
}

// Thin wrappers of SDL and SDL_mixer calls, lua_dofile and SDL_PushEvent.
class MediaFunctions {
  public:
    // The functions in their registration order.
    static const luaL_Reg kFunctions[];
    // Loads sc/<name> onto a new coroutine of L and resumes it once.
    static void doFile(lua_State* L, const char* name);
    // Why the script has no screen: SDL's reason from the last S_Init or S_SetVideoMode that
    // failed ("the video mode 240x320x16 could not be set: Couldn't open X11 display"), empty
    // when none failed or a video mode was set since.
    static const char* videoFailure();
};
