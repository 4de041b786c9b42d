#pragma once

extern "C" {
#include <lauxlib.h>
}

// The timer and event functions for scripts (lua_sleep, lua_set_timer, ...), working on
// gScheduler.
class SchedulerFunctions {
  public:
    static const luaL_Reg kFunctions[];
};
