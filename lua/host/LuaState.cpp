#include "lua/host/LuaState.h"

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/AppPaths.h"
#include "platform/EngineClock.h"
#include "platform/Platform.h"
#include "lua/dialect/ModulePath.h"
#include "lua/dialect/ScriptDialect.h"
#include "lua/dialect/ScriptFileReader.h"
#include "lua/host/ScriptInterrupt.h"
#include "formats/ScriptScramble.h"

namespace {

constexpr std::size_t kErrorTextSize = 1024;

// The last error reported and its traceback, for the error screen; and the screen itself.
char gLastReport[8192] = "";
LuaState::ErrorScreen gErrorScreen = nullptr;

void keepReport(const char* message, const char* traceback) {
    std::snprintf(gLastReport, sizeof gLastReport, "%s%s%s", message,
                  traceback != nullptr && traceback[0] != '\0' ? "\n" : "",
                  traceback != nullptr ? traceback : "");
}

// The text of the error value on top of L's stack, for a report line: a string or number as it
// is; else, when callMeta allows it, the value's __tostring text; else "(error object is a
// <type> value)". Never raises; leaves the stack as it was.
void errorText(lua_State* L, bool callMeta, char (&out)[kErrorTextSize]) {
    if (lua_isstring(L, -1)) {
        std::snprintf(out, sizeof out, "%s", lua_tostring(L, -1));
        return;
    }
    if (callMeta && luaL_getmetafield(L, -1, "__tostring")) {
        lua_pushvalue(L, -2);
        const bool called = lua_pcall(L, 1, 1, 0) == 0 && lua_isstring(L, -1);
        if (called) {
            std::snprintf(out, sizeof out, "%s", lua_tostring(L, -1));
        }
        lua_pop(L, 1);
        if (called) {
            return;
        }
    }
    std::snprintf(out, sizeof out, "(error object is a %s value)", luaL_typename(L, -1));
}

// Fatal error path: an error raised outside every protected call. Shows the message, lets the
// script have its say through _print and _error, and returns so that the interpreter ends the
// process with status 1. _print and _error are called protected: a script without them (or
// with failing ones) must not re-enter this handler.
// The traceback, when there is one, goes to standard error only.
int showFatalError(lua_State* L, const char* traceback) {
    char text[kErrorTextSize];
    errorText(L, true, text);
    std::fprintf(stderr, "quelmarind: %s\n", text);
    const char* message = lua_tostring(L, -1);
    if (traceback != nullptr && traceback[0] != '\0') {
        std::fprintf(stderr, "%s\n", traceback);
    }
    if (message != nullptr) {
        std::printf("%s", message);
        std::fflush(stdout);
    }
    lua_getglobal(L, "_print");
    if (message != nullptr) {
        lua_pushstring(L, message);
    } else {
        lua_pushnil(L);
    }
    lua_pcall(L, 1, 0, 0);
    lua_getglobal(L, "_error");
    lua_pcall(L, 0, 0, 0);
    std::fflush(stdout);
    keepReport(text, traceback);
    if (gErrorScreen != nullptr) {
        gErrorScreen(gLastReport);
    }
    return 0;
}

// The panic function: the stack is gone by now, so there is no traceback.
int fatalError(lua_State* L) {
    return showFatalError(L, nullptr);
}

// A path below the application directory as the author knows it ("sc/game.sc"); others as
// they are.
const char* belowAppDir(const char* path) {
    const std::size_t dirLength = std::strlen(gAppDir);
    if (dirLength > 0 && std::strncmp(path, gAppDir, dirLength) == 0 && path[dirLength] == '/' &&
        path[dirLength + 1] != '\0') {
        return path + dirLength + 1;
    }
    return path;
}

// How a call is named in a traceback: its source file below the application directory (a
// script file's chunk name is "@" and its full path), or the interpreter's short name.
std::string sourceName(const lua_Debug& ar) {
    if (ar.source != nullptr && ar.source[0] == '@') {
        return belowAppDir(ar.source + 1);
    }
    return ar.short_src;
}

// The number of calls on the thread's stack.
int stackDepth(lua_State* thread) {
    lua_Debug ar;
    int depth = 0;
    while (lua_getstack(thread, depth, &ar)) {
        ++depth;
    }
    return depth;
}

struct ProtectedCall {
    lua_CFunction function;
    void* ud;
    std::string* traceback;
    int outerDepth;  // the calls below the protected function
};

// The protectedCall that runs now, innermost first (one calling another restores it).
ProtectedCall* gProtectedCall = nullptr;

// Message handler of protectedCall: keeps the traceback of the failing calls (from the one
// that raised the error up to the protected function, which is left out with everything
// below it) and gives the error value back as it came.
int keepTraceback(lua_State* L) {
    ProtectedCall* call = gProtectedCall;
    // Level 0 is this handler; the protected function is at depth - outerDepth - 1.
    try {
        const int last = stackDepth(L) - call->outerDepth - 2;
        *call->traceback = last >= 1 ? LuaState::traceback(L, 1, last) : std::string();
    } catch (const std::bad_alloc&) {
        call->traceback->clear();
    }
    lua_settop(L, 1);
    return 1;
}

// The protected function: runs the ProtectedCall's function in its own frame.
int runProtected(lua_State* L) {
    return gProtectedCall->function(L);
}

// Registry keys of the two functions above, made once per interpreter so that a protected
// call allocates nothing.
char kKeepTracebackKey;
char kRunProtectedKey;

// Pushes the function kept in the registry under key, making it when missing.
void pushKept(lua_State* L, void* key, lua_CFunction function) {
    lua_pushlightuserdata(L, key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushcfunction(L, function);
        lua_pushlightuserdata(L, key);
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
}

int openLibraries(lua_State* L) {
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
        lua_pushcfunction(L, lib.func);
        lua_pushstring(L, lib.name);
        lua_call(L, 1, 0);
    }
    return 0;
}

// package.loadlib on this interpreter: native code is never loaded.
int refuseLoadlib(lua_State* L) {
    lua_pushnil(L);
    lua_pushstring(L, LuaState::kNoNativeModules);
    lua_pushstring(L, "absent");
    return 3;
}

// The native-module searchers of package.loaders: they look the module up along
// package.cpath as usual, and refuse a file they find with the interpreter's message.
int nativeSearcher(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    bool root = lua_toboolean(L, lua_upvalueindex(1)) != 0;
    if (root && std::strchr(name, '.') == nullptr) {
        return 0;
    }
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_getfield(L, -1, "cpath");
    const char* cpath = lua_tostring(L, -1);
    if (cpath == nullptr) {
        return luaL_error(L, LUA_QL("package.cpath") " must be a string");
    }
    const char* module = luaL_gsub(L, name, ".", LUA_DIRSEP);
    if (root) {
        lua_pushlstring(L, name, std::strcspn(name, "."));
        module = luaL_gsub(L, lua_tostring(L, -1), ".", LUA_DIRSEP);
    }
    const char* file = ModulePath::find(L, cpath, module);
    if (file != nullptr) {
        return luaL_error(L, "error loading module " LUA_QS " from file " LUA_QS ":\n\t%s", name,
                          file, LuaState::kNoNativeModules);
    }
    return 1;  // the files tried
}

// The last searcher of package.loaders: the engine's library of Lua modules, along the path
// in upvalue 1 (see LuaState::libraryPath), loaded as package.path's modules are.
int librarySearcher(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    return ScriptDialect::searchModule(L, name, lua_tostring(L, lua_upvalueindex(1)));
}

int setUpState(lua_State* L) {
    const char* libraryPath = static_cast<const char*>(lua_touserdata(L, 1));
    lua_pushcfunction(L, openLibraries);
    lua_call(L, 0, 0);
    pushKept(L, &kKeepTracebackKey, keepTraceback);
    pushKept(L, &kRunProtectedKey, runProtected);
    lua_pop(L, 2);

    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_pushstring(L, LuaState::kPackagePath);
    lua_setfield(L, -2, "path");
    lua_pushstring(L, LuaState::kPackageCPath);
    lua_setfield(L, -2, "cpath");
    lua_pushcfunction(L, refuseLoadlib);
    lua_setfield(L, -2, "loadlib");
    lua_getfield(L, -1, "loaders");
    for (int slot = 3; slot <= 4; ++slot) {
        lua_pushboolean(L, slot == 4);
        lua_pushcclosure(L, nativeSearcher, 1);
        lua_rawseti(L, -2, slot);
    }
    lua_pushstring(L, libraryPath);
    lua_pushcclosure(L, librarySearcher, 1);
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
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
    lua_atpanic(L, fatalError);
    std::string libraryPath;
    try {
        libraryPath = LuaState::libraryPath(Platform::programDirectory());
    } catch (const std::bad_alloc&) {
        lua_close(L);
        return nullptr;
    }
    if (lua_cpcall(L, setUpState, const_cast<char*>(libraryPath.c_str())) != 0) {
        std::fprintf(stderr, "quelmarind: %s\n", lua_tostring(L, -1));
        lua_close(L);
        return nullptr;
    }
    ScriptInterrupt::watch(L);
    return new LuaState(L, true);
}

std::string LuaState::libraryPath(const std::string& programDir) {
    const std::string dir = programDir.empty() ? std::string(".") : programDir;
    return dir + "/stdlib/?.lua;" + dir + "/../share/quelmarind/stdlib/?.lua";
}

LuaState::~LuaState() {
    if (mOwned && mState != nullptr) {
        lua_close(mState);
    }
}

void LuaState::fatal(lua_State* L, const std::string& traceback) {
    showFatalError(L, traceback.c_str());
    std::exit(1);
}

std::string LuaState::traceback(lua_State* thread, int level, int last) {
    // As the interpreter's debug.traceback: the first 12 levels and the last 10.
    constexpr int kFirstLevels = 12;
    constexpr int kLastLevels = 10;
    std::string text;
    try {
        lua_Debug ar;
        bool firstPart = true;
        while ((last < 0 || level <= last) && lua_getstack(thread, level++, &ar)) {
            if (text.empty()) {
                text = "stack traceback:";
            }
            if (level > kFirstLevels && firstPart) {
                firstPart = false;
                auto exists = [&](int at) {
                    return (last < 0 || at <= last) && lua_getstack(thread, at, &ar);
                };
                if (!exists(level + kLastLevels)) {
                    --level;  // no more than kLastLevels left: go on
                } else {
                    text += "\n\t...";
                    while (exists(level + kLastLevels)) {
                        ++level;
                    }
                }
                continue;
            }
            lua_getinfo(thread, "Snl", &ar);
            text += "\n\t" + sourceName(ar) + ":";
            if (ar.currentline > 0) {
                text += std::to_string(ar.currentline) + ":";
            }
            if (ar.namewhat[0] != '\0') {
                text += std::string(" in function '") + (ar.name ? ar.name : "?") + "'";
            } else if (ar.what[0] == 'm') {
                text += " in main chunk";
            } else if (ar.what[0] == 'C' || ar.what[0] == 't') {
                text += " ?";
            } else {
                text +=
                    " in function <" + sourceName(ar) + ":" + std::to_string(ar.linedefined) + ">";
            }
        }
    } catch (const std::bad_alloc&) {
        // What there is so far.
    }
    return text;
}

int LuaState::protectedCall(lua_State* L, lua_CFunction f, void* ud, std::string& traceback) {
    traceback.clear();
    if (!lua_checkstack(L, 4)) {
        lua_pushliteral(L, "stack overflow");  // uses the room kept for C functions
        return LUA_ERRRUN;
    }
    ProtectedCall call{f, ud, &traceback, stackDepth(L)};
    pushKept(L, &kKeepTracebackKey, keepTraceback);
    const int handler = lua_gettop(L);
    pushKept(L, &kRunProtectedKey, runProtected);
    lua_pushlightuserdata(L, ud);
    ProtectedCall* outer = gProtectedCall;
    gProtectedCall = &call;
    const int status = lua_pcall(L, 1, 0, handler);
    gProtectedCall = outer;
    lua_remove(L, handler);
    return status;
}

int LuaState::getTickCount(lua_State* L) {
    lua_pushnumber(L, static_cast<lua_Number>(EngineClock::now()));
    return 1;
}

namespace {

long gErrorsReported = 0;
bool gPlainSource = false;

}  // namespace

void LuaState::acceptPlainSource(bool accept) {
    gPlainSource = accept;
}

bool LuaState::plainSourceAccepted() {
    return gPlainSource;
}

long LuaState::errorsReported() {
    return gErrorsReported;
}

const char* LuaState::lastReport() {
    return gLastReport;
}

void LuaState::setErrorScreen(ErrorScreen show) {
    gErrorScreen = show;
}

void LuaState::reportError(lua_State* L, lua_State* caller) {
    ++gErrorsReported;
    // A coroutine that died keeps its stack for the traceback: nothing more runs on it.
    char text[kErrorTextSize];
    errorText(L, lua_status(L) == 0, text);
    std::fprintf(stderr, "quelmarind: %s\n", text);
    const std::string where = caller != nullptr ? traceback(caller, 0) : std::string();
    if (!where.empty()) {
        std::fprintf(stderr, "%s\n", where.c_str());
    }
    keepReport(text, where.c_str());
}

void LuaState::reportThreadError(lua_State* thread) {
    reportError(thread, thread);
}

bool LuaState::startThread(lua_State* thread) {
    if (!lua_isfunction(thread, -1)) {
        return false;
    }
    int status = ScriptInterrupt::resume(thread, 0);
    if (status != 0 && status != LUA_YIELD) {
        reportThreadError(thread);
        return false;
    }
    return true;
}

int LuaState::loadFile(lua_State* L, const char* path) {
    lua_pushfstring(L, "@%s", path);
    int nameIndex = lua_gettop(L);
    const char* failedStep;
    int status;
    int error = 0;
    bool plain = false;
    {
        const unsigned char key = ScriptScramble::defaultKey();
        std::string text;
        failedStep = ScriptFileReader::read(path, '9', &key, text, &error);
        if (failedStep == nullptr && gPlainSource &&
            ScriptFileReader::storedAsPlainText(text, key)) {
            ScriptScramble::file(text, key);  // author mode: the file as it is
        }
        status = failedStep
                     ? LUA_ERRFILE
                     : ScriptDialect::load(L, text.data(), text.size(), lua_tostring(L, nameIndex));
        plain = status == LUA_ERRSYNTAX && !gPlainSource &&
                ScriptFileReader::storedAsPlainText(text, key);
    }
    if (plain) {
        lua_pop(L, 1);
        lua_pushfstring(L, "%s is not scrambled: run qmd-pack scramble", belowAppDir(path));
    }
    if (failedStep != nullptr) {
        // The system's reason ("No such file or directory"), so the author sees the cause.
        lua_pushfstring(L, "cannot %s %s: %s", failedStep, path,
                        error != 0 ? std::strerror(error) : "(unsupported)");
    }
    lua_remove(L, nameIndex);
    return status;
}
