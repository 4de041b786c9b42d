/*
 * Builds and owns the process's Lua interpreter. create makes a state and installs fatalError as
 * the panic handler. It then runs setUpState under lua_cpcall, which opens the standard libraries
 * plus wstring and points package.path and cpath at the game's folders. setUpState also replaces
 * loadlib and the two native-module searchers with refusals, and adds the dialect extensions and
 * GetTickCount. Only after that does ScriptInterrupt start watching the state. loadFile reads a
 * scrambled script and compiles it through ScriptDialect; startThread resumes a freshly loaded
 * coroutine and reports its runtime errors.
 */
#include "script/host/LuaState.h"

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/EngineClock.h"
#include "script/dialect/ModulePath.h"
#include "script/dialect/ScriptDialect.h"
#include "script/dialect/ScriptFileReader.h"
#include "script/host/ScriptInterrupt.h"
#include "scriptlib/ScriptScramble.h"

namespace {

// Fatal error path: an error raised outside every protected call. Shows the message, lets the
// script have its say through _print and _error, and returns so that the interpreter ends the
// process with status 1. _print and _error are called protected: a script without them (or
// with failing ones) must not re-enter this handler.
int fatalError(lua_State* L) {
    // Null when the error object is neither a string nor a number; stdout then gets nothing, and
    // _print gets nil.
    const char* message = lua_tostring(L, -1);
    if (message != nullptr) {
        std::fprintf(stderr, "quelmarind: %s\n", message);
        std::printf("%s", message);
        std::fflush(stdout);
    }
    lua_getglobal(L, "_print");
    if (message != nullptr) {
        lua_pushstring(L, message);
    } else {
        lua_pushnil(L);
    }
    // A missing or failing _print just leaves its error on the stack; nothing here reads the
    // status.
    lua_pcall(L, 1, 0, 0);
    lua_getglobal(L, "_error");
    lua_pcall(L, 0, 0, 0);
    std::fflush(stdout);
    return 0;
}

int openLibraries(lua_State* L) {
    // base is opened under the empty name so its functions land in the globals; every other
    // library gets a global table of its name.
    static const luaL_Reg kLibraries[] = {
        {"", luaopen_base},
        {LUA_LOADLIBNAME, luaopen_package},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_IOLIBNAME, luaopen_io},
        {LUA_OSLIBNAME, luaopen_os},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math},
        {LUA_DBLIBNAME, luaopen_debug},
        {"wstring", ScriptDialect::openWideStrings},
    };
    for (const luaL_Reg& lib : kLibraries) {
        // Each opener is called through lua_call with its name as argument, so it runs as a Lua C
        // function, and an error in it reaches the lua_cpcall in create.
        lua_pushcfunction(L, lib.func);
        lua_pushstring(L, lib.name);
        lua_call(L, 1, 0);
    }
    return 0;
}

// package.loadlib on this interpreter: native code is never loaded.
int refuseLoadlib(lua_State* L) {
    // The three results are nil, the message and "absent", so a caller of package.loadlib sees a
    // failed load rather than a raised error.
    lua_pushnil(L);
    lua_pushstring(L, LuaState::kNoNativeModules);
    lua_pushstring(L, "absent");
    return 3;
}

// The native-module searchers of package.loaders: they look the module up along
// package.cpath as usual, and refuse a file they find with the interpreter's message.
int nativeSearcher(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    // The boolean upvalue is true only for the searcher in slot 4, which looks up the root part of
    // dotted names.
    bool root = lua_toboolean(L, lua_upvalueindex(1)) != 0;
    // For a name without a dot the root searcher returns nothing, so require moves on without a
    // message from it.
    if (root && std::strchr(name, '.') == nullptr) {
        return 0;
    }
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_getfield(L, -1, "cpath");
    const char* cpath = lua_tostring(L, -1);
    if (cpath == nullptr) {
        return luaL_error(L, LUA_QL("package.cpath") " must be a string");
    }
    // Dots become directory separators. For "net.http", slot 3 searches for net/http and slot 4
    // for net, the prefix before the first dot cut by strcspn.
    const char* module = luaL_gsub(L, name, ".", LUA_DIRSEP);
    if (root) {
        lua_pushlstring(L, name, std::strcspn(name, "."));
        module = luaL_gsub(L, lua_tostring(L, -1), ".", LUA_DIRSEP);
    }
    const char* file = ModulePath::find(L, cpath, module);
    if (file != nullptr) {
        // A module file that is found raises an error rather than returning nothing, so require
        // stops instead of trying later searchers.
        return luaL_error(L, "error loading module " LUA_QS " from file " LUA_QS ":\n\t%s", name,
                          file, LuaState::kNoNativeModules);
    }
    return 1;  // the files tried
}

int setUpState(lua_State* L) {
    lua_pushcfunction(L, openLibraries);
    lua_call(L, 0, 0);

    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_pushstring(L, LuaState::kPackagePath);
    lua_setfield(L, -2, "path");
    lua_pushstring(L, LuaState::kPackageCPath);
    lua_setfield(L, -2, "cpath");
    lua_pushcfunction(L, refuseLoadlib);
    lua_setfield(L, -2, "loadlib");
    lua_getfield(L, -1, "loaders");
    // Slots 3 and 4 of package.loaders are overwritten with nativeSearcher closures; slot 4's
    // upvalue is true.
    for (int slot = 3; slot <= 4; ++slot) {
        lua_pushboolean(L, slot == 4);
        lua_pushcclosure(L, nativeSearcher, 1);
        lua_rawseti(L, -2, slot);
    }
    // Pops the loaders table and the package table.
    lua_pop(L, 2);

    ScriptDialect::openExtensions(L);
    lua_register(L, "GetTickCount", LuaState::getTickCount);
    return 0;
}

}  // namespace

LuaState* LuaState::create() {
    lua_State* L = luaL_newstate();
    if (L == nullptr) {
        return nullptr;
    }
    // Installed before setup so that an error outside every protected call, from here on, reaches
    // fatalError.
    lua_atpanic(L, fatalError);
    // A setup error is printed, the half-built state is closed, and create returns null.
    if (lua_cpcall(L, setUpState, nullptr) != 0) {
        std::fprintf(stderr, "quelmarind: %s\n", lua_tostring(L, -1));
        lua_close(L);
        return nullptr;
    }
    ScriptInterrupt::watch(L);
    // owned = true so the destructor closes the state.
    return new LuaState(L, true);
}

LuaState::~LuaState() {
    // A state that is not owned is left open.
    if (mOwned && mState != nullptr) {
        lua_close(mState);
    }
}

void LuaState::fatal(lua_State* L) {
    // fatalError returns normally; exit(1) here is what ends the process.
    fatalError(L);
    std::exit(1);
}

int LuaState::getTickCount(lua_State* L) {
    lua_pushnumber(L, static_cast<lua_Number>(EngineClock::now()));
    return 1;
}

void LuaState::reportError(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    std::fprintf(stderr, "quelmarind: %s\n", message ? message : "(error object is not a string)");
}

void LuaState::startThread(lua_State* thread) {
    // Checked before the resume: after a failed load the top is the error message, not a function.
    // Its resume failure is then not reported a second time.
    bool loaded = lua_isfunction(thread, -1);
    int status = ScriptInterrupt::resume(thread, 0);
    // LUA_YIELD means the coroutine paused and can be resumed later; it is not an error.
    if (loaded && status != 0 && status != LUA_YIELD) {
        reportError(thread);
    }
}

int LuaState::loadFile(lua_State* L, const char* path) {
    // The "@" chunk name makes Lua messages show the file path. It is kept at nameIndex and
    // removed at the end, so only the function or message is left.
    lua_pushfstring(L, "@%s", path);
    int nameIndex = lua_gettop(L);
    const char* failedStep;
    int status;
    {
        const unsigned char key = ScriptScramble::defaultKey();
        std::string text;
        int error = 0;
        failedStep = ScriptFileReader::read(path, '9', &key, text, &error);
        // read returns null on success and the name of the failed step otherwise, which becomes
        // LUA_ERRFILE without compiling anything.
        status = failedStep
                     ? LUA_ERRFILE
                     : ScriptDialect::load(L, text.data(), text.size(), lua_tostring(L, nameIndex));
    }
    if (failedStep != nullptr) {
        // The message has the shape "cannot <step> <path>: (unsupported)".
        lua_pushfstring(L, "cannot %s %s: %s", failedStep, path, "(unsupported)");
    }
    lua_remove(L, nameIndex);
    return status;
}
