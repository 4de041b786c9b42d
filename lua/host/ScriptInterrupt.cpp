#include "lua/host/ScriptInterrupt.h"

extern "C" {
#include <lauxlib.h>
}
#include <csignal>

namespace {

volatile std::sig_atomic_t gSignals = 0;   // signals received
volatile std::sig_atomic_t gInScript = 0;  // between enterScript and leaveScript
lua_State* volatile gRunning = nullptr;    // the thread that runs script code
lua_State* volatile gArmed = nullptr;      // the thread that has yet to take the error
// The hook that gArmed had before, given back once the error is taken or dropped.
lua_Hook gSavedHook = nullptr;
int gSavedMask = 0;
int gSavedCount = 0;

void disarm() {
    lua_State* L = gArmed;
    if (L != nullptr) {
        gArmed = nullptr;
        lua_sethook(L, gSavedHook, gSavedMask, gSavedCount);
    }
}

// Runs at the next call, return or instruction of the interrupted thread.
void stopHook(lua_State* L, lua_Debug*) {
    disarm();
    luaL_where(L, 0);  // where the running function is; a C function has no position
    if (lua_objlen(L, -1) == 0) {
        lua_pop(L, 1);
        luaL_where(L, 1);
    }
    lua_pushstring(L, ScriptInterrupt::kMessage);
    lua_concat(L, 2);
    lua_error(L);
}

void onSignal(int signal) {
    if (gSignals != 0) {
        // The second one: the default action, once this handler returns.
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigaction(signal, &action, nullptr);
        raise(signal);
        return;
    }
    gSignals = 1;
    lua_State* L = gRunning;
    if (gInScript != 0 && L != nullptr && gArmed == nullptr) {
        gSavedHook = lua_gethook(L);
        gSavedMask = lua_gethookmask(L);
        gSavedCount = lua_gethookcount(L);
        gArmed = L;
        lua_sethook(L, stopHook, LUA_MASKCALL | LUA_MASKRET | LUA_MASKCOUNT, 1);
    }
}

// Once a resumed thread is back (yielded, ended or failed), its resumer runs again; a signal
// it did not take in time is dropped.
void resumed(lua_State* thread, lua_State* resumer) {
    gRunning = resumer;
    if (gArmed == thread) {
        disarm();
    }
}

// The library function is called inside these functions' own call, so that its results and
// its messages are what they were. It raises no error once the coroutine's stack holds the
// arguments ("too many arguments to resume"), which is checked before the coroutine becomes
// the running thread.
int callResume(lua_State* L, lua_CFunction resume) {
    lua_State* co = lua_tothread(L, 1);
    if (co == nullptr || !lua_checkstack(co, lua_gettop(L) - 1)) {
        return resume(L);
    }
    lua_State* resumer = gRunning;
    gRunning = co;
    int results = resume(L);
    resumed(co, resumer);
    return results;
}

// coroutine.resume(co, ...). Upvalue: the library's coroutine.resume.
int trackedResume(lua_State* L) {
    return callResume(L, lua_tocfunction(L, lua_upvalueindex(1)));
}

// A function made by coroutine.wrap: resumes its coroutine and raises its error (with the
// caller's position when it is a string) as the library's does. Upvalues: the coroutine, the
// library's coroutine.resume.
int wrappedCall(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    int results = callResume(L, lua_tocfunction(L, lua_upvalueindex(2)));
    if (lua_toboolean(L, -results)) {
        return results - 1;
    }
    if (lua_isstring(L, -1)) {
        luaL_where(L, 1);
        lua_insert(L, -2);
        lua_concat(L, 2);
    }
    return lua_error(L);
}

// coroutine.wrap(f). Upvalues: the library's coroutine.create and coroutine.resume.
int trackedWrap(lua_State* L) {
    lua_tocfunction(L, lua_upvalueindex(1))(L);  // the new coroutine, or its argument error
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_pushcclosure(L, wrappedCall, 2);
    return 1;
}

}  // namespace

void ScriptInterrupt::watch(lua_State* L) {
    lua_getglobal(L, "coroutine");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_getfield(L, -1, "resume");
    lua_getfield(L, -2, "create");
    if (lua_tocfunction(L, -2) != nullptr && lua_tocfunction(L, -1) != nullptr) {
        lua_pushvalue(L, -2);
        lua_pushcclosure(L, trackedWrap, 2);
        lua_setfield(L, -3, "wrap");
        lua_pushcclosure(L, trackedResume, 1);
        lua_setfield(L, -2, "resume");
    } else {
        lua_pop(L, 2);
    }
    lua_pop(L, 1);
}

int ScriptInterrupt::resume(lua_State* thread, int nargs) {
    lua_State* resumer = gRunning;
    gRunning = thread;
    int status = lua_resume(thread, nargs);
    resumed(thread, resumer);
    return status;
}

void ScriptInterrupt::handleSignals() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void ScriptInterrupt::enterScript(lua_State* L) {
    gRunning = L;
    gInScript = 1;
}

void ScriptInterrupt::leaveScript() {
    gInScript = 0;
    disarm();
    gRunning = nullptr;
}

lua_State* ScriptInterrupt::running() {
    return gRunning;
}

bool ScriptInterrupt::stopRequested() {
    return gSignals != 0;
}

void ScriptInterrupt::reset() {
    leaveScript();
    gSignals = 0;
}
