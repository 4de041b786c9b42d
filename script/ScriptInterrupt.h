#pragma once

extern "C" {
#include <lua.h>
}

// Stopping the program on SIGINT and SIGTERM even while a script is stuck in an endless loop
// (SDL's own handling only queues a quit event, which the frame loop reads between frames).
// The first signal asks the frame loop to end, and, when it comes while script code runs,
// makes that code fail with "interrupted!" as the stand-alone interpreter does, so that the
// program reaches its normal shut-down. A second signal ends the process at once.
//
// The interrupt is raised by a count hook that the main thread carries from its creation on
// and every coroutine inherits when it is created (a coroutine runs with its own hook, so a
// hook set on the main thread at the time of the signal would not reach the running one);
// the hook does nothing until a signal has come.
class ScriptInterrupt {
  public:
    static constexpr int kHookInterval = 1000;  // VM instructions between two looks
    static constexpr const char* kMessage = "interrupted!";

    // Sets the watching hook on L, before any coroutine is created from it.
    static void watch(lua_State* L);
    // Installs the handlers of SIGINT and SIGTERM (SDL then keeps its own out).
    static void handleSignals();

    // Script code runs between enterScript and leaveScript: a signal that comes then also
    // interrupts it. The first Lua code to run after the signal takes the error; a signal
    // that comes outside, or that no script code has taken by leaveScript, interrupts nothing.
    static void enterScript();
    static void leaveScript();

    // A signal has come: the frame loop ends.
    static bool stopRequested();

    // Forgets every signal (for tests).
    static void reset();
};
