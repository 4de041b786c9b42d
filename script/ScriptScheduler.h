#pragma once

extern "C" {
#include <lua.h>
}

// Sleeping coroutines, named timers and named events, polled once per frame.
class ScriptScheduler {
  public:
    ScriptScheduler();
    ~ScriptScheduler();
    ScriptScheduler(const ScriptScheduler&) = delete;
    ScriptScheduler& operator=(const ScriptScheduler&) = delete;

    // Resumes due sleepers, then runs due timers. Called at the top of every frame.
    void tick();

    // Registers the timer and event functions for scripts.
    static void registerFunctions(lua_State* L);
};

extern ScriptScheduler* gScheduler;
