#pragma once

extern "C" {
#include <lua.h>
}

// The interpreter state of the process: the main thread and whether this object owns it.
// Creating one opens the standard libraries, sets the module search paths, installs the
// interpreter-layer globals and the fatal error path.
class LuaState {
  public:
    static constexpr const char* kPackagePath =
        ".\\?.lua;!\\sc\\?.lua;!\\sc\\?\\init.lua;!\\?.lua;!\\?\\init.lua;modules/?.lua";
    static constexpr const char* kPackageCPath = "modules/?.dll;.\\?.dll;!\\?.dll;!\\loadall.dll";
    static constexpr const char* kNoNativeModules =
        "dynamic libraries not enabled; check your Lua installation";

    // A new owned state; null when the interpreter cannot be created.
    static LuaState* create();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    lua_State* state() const { return mState; }
    bool owned() const { return mOwned; }

    // The script reader: loads the scrambled script file at path onto L. The compiled
    // function, or the error message, is left on L's stack; returns 0 or a lua_load code.
    static int loadFile(lua_State* L, const char* path);

    // Writes "quelmarind: <message>" to standard error for an error that scripts do not
    // see, taking the message from the top of L's stack (left in place).
    static void reportError(lua_State* L);

    // The fatal error path for an error that no script can catch, with its message on top of
    // L's stack: the message to standard error and output, the script's _print and _error,
    // then the process ends with status 1.
    [[noreturn]] static void fatal(lua_State* L);

    // GetTickCount(): the engine clock in milliseconds.
    static int getTickCount(lua_State* L);

    // Starts a thread whose chunk was just loaded onto it: resumes it with no arguments.
    // A runtime error ends it and is reported; a load failure was reported by the loader.
    static void startThread(lua_State* thread);

  private:
    LuaState(lua_State* state, bool owned) : mState(state), mOwned(owned) {}

    lua_State* mState;
    bool mOwned;
};
