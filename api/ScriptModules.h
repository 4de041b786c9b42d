#pragma once

extern "C" {
#include <lua.h>
}

// Everything scripts see of the engine, registered from one table (ScriptModules.cpp): the
// global function sets, the bound classes and the libraries, in the order start-up registers
// them. The frame's start-up opens the rows step by step, so that every global exists before
// "game.sc" starts.
class ScriptModules {
  public:
    enum class Step {
        kGame,      // the game's classes, before the frame's own start-up
        kMedia,     // SDL and mixer wrappers, lua_dofile, Music and Sound, the timer functions
        kPlatform,  // platform services, TrueType_Font, the "bit" and "xml" libraries
        kFrame,     // frame functions and the widget classes
    };

    // Registers every row of the step on L, in table order.
    static void open(lua_State* L, Step step);
    // The globals the engine itself calls when the game defines them (exitGame, the error
    // hooks, the widget listeners' callbacks, Find_Diff_On_Hit), ended by null. Timers and
    // slider callbacks are further globals that scripts name in strings.
    static const char* const* callbacks();
};
