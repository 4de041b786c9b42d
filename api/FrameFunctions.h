#pragma once

extern "C" {
#include <lauxlib.h>
}

// The frame functions for scripts (top container, GUI set-up, listeners, loop state).
class FrameFunctions {
  public:
    // The functions in their registration order: the widget classes come between the two.
    static const luaL_Reg kBeforeClasses[];
    static const luaL_Reg kAfterClasses[];
};
