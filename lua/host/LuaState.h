#pragma once

extern "C" {
#include <lua.h>
}

#include <string>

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

    // The search path of the engine's library of Lua modules ("timer", "transition", ...),
    // which require tries after package.path and package.cpath (the last searcher of
    // package.loaders, so a game's own module of the same name wins): the folder "stdlib"
    // beside the program, then "../share/quelmarind/stdlib" from it (an installed program in
    // PREFIX/bin or PREFIX/games). An unknown program directory counts as ".".
    static std::string libraryPath(const std::string& programDir);

    // A new owned state; null when the interpreter cannot be created.
    static LuaState* create();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    lua_State* state() const { return mState; }
    bool owned() const { return mOwned; }

    // The script reader: loads the scrambled script file at path onto L. The compiled
    // function, or the error message, is left on L's stack; returns 0 or a lua_load code.
    // A file stored as plain text is refused ("... is not scrambled") unless plain source is
    // accepted (author mode, --dev), when it loads as it is.
    static int loadFile(lua_State* L, const char* path);
    static void acceptPlainSource(bool accept);
    static bool plainSourceAccepted();

    // Writes "quelmarind: <message>" to standard error for an error that scripts do not
    // see, taking the message from the top of L's stack (left in place; a value that is not a
    // string gives its __tostring text, or "(error object is a <type> value)"). With caller,
    // the stack traceback of that thread follows (where a script file was asked for).
    static void reportError(lua_State* L, lua_State* caller = nullptr);
    // How many errors reportError has written since the program started.
    static long errorsReported();
    // The last error written by reportError or the fatal path: its message and the traceback
    // that followed it ("" before any).
    static const char* lastReport();
    // Called by the fatal error path with that text after everything else, just before the
    // process ends (the engine's error screen; it must not run script code).
    using ErrorScreen = void (*)(const char* text);
    static void setErrorScreen(ErrorScreen show);
    // The same for a coroutine that has just died of an error: the message on its stack, then
    // the traceback of its stack, which the interpreter keeps until the thread is discarded.
    static void reportThreadError(lua_State* thread);

    // The stack traceback of thread from level on (up to level last; all when negative), in
    // the interpreter's own form ("stack traceback:" and a line per call,
    // "\tFILE:LINE: in function 'f'"), with script files named by their path below the
    // application directory. Empty when the thread has no call at that level. Never raises.
    static std::string traceback(lua_State* thread, int level, int last = -1);

    // lua_cpcall(L, f, ud) that also takes the traceback at the point of an error: returns
    // the same status and leaves the same error value on L's stack (scripts that catch the
    // error see it unchanged); traceback receives the stack as it was when the error was
    // raised (empty on success or when no traceback could be taken).
    static int protectedCall(lua_State* L, lua_CFunction f, void* ud, std::string& traceback);

    // The fatal error path for an error that no script can catch, with its message on top of
    // L's stack: the message to standard error and output, the script's _print and _error,
    // then the process ends with status 1. A traceback, when given, goes to standard error
    // only, after the message.
    [[noreturn]] static void fatal(lua_State* L, const std::string& traceback = std::string());

    // GetTickCount(): the engine clock in milliseconds.
    static int getTickCount(lua_State* L);

    // Starts a thread whose chunk was just loaded onto it: resumes it with no arguments.
    // A runtime error ends it and is reported; a load failure was reported by the loader.
    // Returns false for either: whether the thread ran to its first yield or its end.
    static bool startThread(lua_State* thread);

  private:
    LuaState(lua_State* state, bool owned) : mState(state), mOwned(owned) {}

    lua_State* mState;
    bool mOwned;
};
