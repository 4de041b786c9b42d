#include "api/SchedulerFunctions.h"

extern "C" {
#include <lauxlib.h>
}

#include <string_view>

#include "lua/binding/ScriptArgs.h"
#include "lua/binding/ScriptError.h"
#include "lua/host/ScriptScheduler.h"

namespace {

// The name argument of the event functions: text or a number; anything else is missing.
bool eventName(lua_State* L, std::string_view& name) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    if (text == nullptr) {
        return false;
    }
    name = std::string_view(text, length);
    return true;
}

// lua_sleep(milliseconds): suspends the calling coroutine until the clock has moved past
// now + milliseconds. A negative time sleeps like 0: the coroutine waits for the clock to move
// instead of being resumed again and again within one frame.
int luaSleep(lua_State* L) {
    int32_t milliseconds = ScriptArgs::checkInt(L, 1);
    if (lua_pushthread(L) == 1) {
        // The main thread has no resumer to yield to: callbacks and timers run there.
        lua_pop(L, 1);
        throw ScriptError::plain(
            "lua_sleep cannot wait in a callback or timer: they run on the main thread; start a "
            "coroutine");
    }
    if (gScheduler == nullptr) {
        lua_pop(L, 1);
        return 0;
    }
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);  // keeps the coroutine alive while it sleeps
    Uint32 wake = gScheduler->now() + static_cast<Uint32>(milliseconds > 0 ? milliseconds : 0);
    if (!gScheduler->addSleeper(L, ref, wake)) {
        luaL_unref(L, LUA_REGISTRYINDEX, ref);
        throw ScriptError("not enough memory");
    }
    return lua_yield(L, 0);
}

// lua_set_timer(name, interval) -> boolean
int luaSetTimer(lua_State* L) {
    if (lua_gettop(L) != 2) {
        lua_pushboolean(L, 0);
        return 1;
    }
    std::size_t length = 0;
    const char* name = ScriptArgs::checkString(L, 1, &length);
    int32_t interval = ScriptArgs::checkInt(L, 2);
    bool set =
        gScheduler != nullptr && gScheduler->setTimer(std::string_view(name, length), interval);
    lua_pushboolean(L, set);
    return 1;
}

// lua_kill_timer(name)
int luaKillTimer(lua_State* L) {
    if (lua_gettop(L) != 1) {
        return 0;
    }
    std::size_t length = 0;
    const char* name = ScriptArgs::checkString(L, 1, &length);
    if (gScheduler != nullptr) {
        gScheduler->killTimer(std::string_view(name, length));
    }
    return 0;
}

// lua_del_event(name) -> boolean
int luaDelEvent(lua_State* L) {
    std::string_view name;
    bool removed = eventName(L, name) && gScheduler != nullptr && gScheduler->deleteEvent(name);
    lua_pushboolean(L, removed);
    return 1;
}

// lua_set_event(name, [flag]) -> boolean: true whenever a name was given.
int luaSetEvent(lua_State* L) {
    std::string_view name;
    if (!eventName(L, name)) {
        lua_pushboolean(L, 0);
        return 1;
    }
    bool signalled = lua_gettop(L) == 1 || lua_toboolean(L, 2) != 0;
    if (gScheduler != nullptr) {
        gScheduler->setEvent(name, signalled);
    }
    lua_pushboolean(L, 1);
    return 1;
}

// lua_create_event(name) -> boolean
int luaCreateEvent(lua_State* L) {
    std::string_view name;
    bool created = eventName(L, name) && gScheduler != nullptr && gScheduler->createEvent(name, L);
    lua_pushboolean(L, created);
    return 1;
}

}  // namespace

const luaL_Reg SchedulerFunctions::kFunctions[] = {
    {"lua_sleep", luaSleep},
    {"lua_set_timer", luaSetTimer},
    {"lua_kill_timer", luaKillTimer},
    {"lua_del_event", luaDelEvent},
    {"lua_set_event", luaSetEvent},
    {"lua_create_event", luaCreateEvent},
    {nullptr, nullptr},
};
