// A scheduler tick with 200 sleeping coroutines and 50 timers, none of them due, against 250
// calls of a trivial script function from C: the per-frame cost of polling must stay below one
// bound method call per record.
#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include <SDL.h>

#include "api/SchedulerFunctions.h"
#include "lua/binding/GuardedFunctions.h"
#include "lua/host/ScriptScheduler.h"

namespace {

constexpr int kSleepers = 200;
constexpr int kTimers = 50;
constexpr int kRecords = kSleepers + kTimers;

void schedulerTickBaseline(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, "return function() end");
    for (auto _ : state) {
        for (int i = 0; i < kRecords; ++i) {
            lua_pushvalue(L, 1);
            lua_call(L, 0, 0);
        }
    }
    lua_close(L);
}

void schedulerTickSubject(benchmark::State& state) {
    SDL_Init(0);  // the engine clock reads SDL's real tick counter here
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    {
        ScriptScheduler scheduler;
        scheduler.setInterpreter(L);
        GuardedFunctions::registerGlobals(L, SchedulerFunctions::kFunctions);
        luaL_dostring(L,
                      "for i = 1, 200 do\n"
                      "  coroutine.wrap(function() lua_sleep(1000000000) end)()\n"
                      "end\n"
                      "for i = 1, 50 do lua_set_timer('timer' .. i, 1000000000) end");
        if (scheduler.sleeperCount() != kSleepers || scheduler.timerCount() != kTimers) {
            state.SkipWithError("records were not set up");
        }
        for (auto _ : state) {
            scheduler.tick();
        }
        if (scheduler.sleeperCount() != kSleepers || scheduler.timerCount() != kTimers) {
            state.SkipWithError("a record was due");
        }
    }
    lua_close(L);
    SDL_Quit();
}

}  // namespace

BENCHMARK(schedulerTickBaseline)->Name("SchedulerTick250/baseline");
BENCHMARK(schedulerTickSubject)->Name("SchedulerTick250/subject");
