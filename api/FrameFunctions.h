#pragma once

extern "C" {
#include <lua.h>
}

// The frame functions for scripts (top container, GUI set-up, listeners, loop state).
class FrameFunctions {
  public:
    // Registers them in their order, with the widget classes after SetEnableFPS.
    static void registerAll(lua_State* L);
};
