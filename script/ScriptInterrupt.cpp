#include "script/ScriptInterrupt.h"

extern "C" {
#include <lauxlib.h>
}
#include <csignal>

namespace {

volatile std::sig_atomic_t gSignals = 0;   // signals received
volatile std::sig_atomic_t gInScript = 0;  // between enterScript and leaveScript
volatile std::sig_atomic_t gPending = 0;   // the running script has yet to take the error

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
    if (gInScript != 0) {
        gPending = 1;
    }
}

// Runs inside the interrupted function (level 0): the error names its position.
void watchHook(lua_State* L, lua_Debug*) {
    if (gPending != 0) {
        gPending = 0;
        luaL_where(L, 0);
        lua_pushstring(L, ScriptInterrupt::kMessage);
        lua_concat(L, 2);
        lua_error(L);
    }
}

}  // namespace

void ScriptInterrupt::watch(lua_State* L) {
    lua_sethook(L, watchHook, LUA_MASKCOUNT, kHookInterval);
}

void ScriptInterrupt::handleSignals() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void ScriptInterrupt::enterScript() {
    gPending = 0;
    gInScript = 1;
}

void ScriptInterrupt::leaveScript() {
    gInScript = 0;
    gPending = 0;
}

bool ScriptInterrupt::stopRequested() {
    return gSignals != 0;
}

void ScriptInterrupt::reset() {
    gSignals = 0;
    gInScript = 0;
    gPending = 0;
}
