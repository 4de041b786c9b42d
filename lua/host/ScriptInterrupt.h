#pragma once

extern "C" {
#include <lua.h>
}

// Stopping the program on SIGINT and SIGTERM even while a script is stuck in an endless loop
// (SDL's own handling only queues a quit event, which the frame loop reads between frames).
// The first signal asks the frame loop to end, and, when it comes while script code runs,
// makes that code fail with "interrupted!" as the stand-alone interpreter does: the signal
// handler sets a hook with lua_sethook on the running thread, and the hook raises the error.
// So the program reaches its normal shut-down. A second signal ends the process at once.
//
// Every coroutine runs with hooks of its own, so the running thread is tracked: the engine
// resumes coroutines through resume(), and watch() makes coroutine.resume and coroutine.wrap
// of the scripts do the same.
class ScriptInterrupt {
  public:
    static constexpr const char* kMessage = "interrupted!";

    // Tracks the coroutines that scripts resume in L (coroutine.resume, coroutine.wrap).
    static void watch(lua_State* L);
    // lua_resume, with thread as the running thread while it runs.
    static int resume(lua_State* thread, int nargs);
    // Installs the handlers of SIGINT and SIGTERM (SDL then keeps its own out).
    static void handleSignals();

    // Script code runs on the main thread L, or in the coroutines it resumes, between
    // enterScript and leaveScript: a signal that comes then interrupts the running thread.
    // One that no script code has taken by leaveScript interrupts nothing.
    static void enterScript(lua_State* L);
    static void leaveScript();
    // The thread that runs script code now (null outside scripts).
    static lua_State* running();

    // A signal has come: the frame loop ends.
    static bool stopRequested();

    // Forgets every signal (for tests).
    static void reset();
};
