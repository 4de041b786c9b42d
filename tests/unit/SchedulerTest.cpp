// Sleeping coroutines, named timers and named events of the script scheduler, driven by a
// clock the tests set.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include <memory>
#include <string>
#include <vector>

#include "api/SchedulerFunctions.h"
#include "lua/binding/GuardedFunctions.h"
#include "lua/host/ScriptScheduler.h"

namespace {

Uint32 gNow = 1000;
Uint32 gStepPerRead = 0;  // moves the clock at every reading when set

Uint32 testClock() {
    Uint32 now = gNow;
    gNow += gStepPerRead;
    return now;
}

int clockNow(lua_State* L) {
    lua_pushnumber(L, gNow);
    return 1;
}

int tickThunk(lua_State* L) {
    static_cast<ScriptScheduler*>(lua_touserdata(L, 1))->tick();
    return 0;
}

class Scheduler : public ::testing::Test {
  protected:
    void SetUp() override {
        gNow = 1000;
        gStepPerRead = 0;
        L = luaL_newstate();
        luaL_openlibs(L);
        mScheduler = std::make_unique<ScriptScheduler>();
        mScheduler->setInterpreter(L);
        mScheduler->setClock(testClock);
        GuardedFunctions::registerGlobals(L, SchedulerFunctions::kFunctions);
        lua_register(L, "now", clockNow);
        ASSERT_EQ(
            run("log = {}\n"
                "function note(text) log[#log + 1] = text end\n"
                "function sleeper(name, ms)\n"
                "  coroutine.wrap(function() lua_sleep(ms) note(name .. '@' .. now()) end)()\n"
                "end"),
            "");
    }

    void TearDown() override {
        mScheduler.reset();
        if (L != nullptr) {
            lua_close(L);
        }
    }

    // Runs a chunk; "" or the error message.
    std::string run(const std::string& code) {
        if (luaL_dostring(L, code.c_str()) == 0) {
            lua_settop(L, 0);
            return "";
        }
        std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_settop(L, 0);
        return message;
    }

    // The chunk's first result as text.
    std::string eval(const std::string& code) {
        if (luaL_dostring(L, ("return tostring(" + code + ")").c_str()) != 0) {
            std::string message = std::string("error: ") + lua_tostring(L, -1);
            lua_settop(L, 0);
            return message;
        }
        std::string result = lua_tostring(L, -1);
        lua_settop(L, 0);
        return result;
    }

    // One frame: the clock moves by ms, then the scheduler ticks (errors are caught).
    std::string frame(Uint32 ms = 40) {
        gNow += ms;
        return tick();
    }

    std::string tick() {
        if (lua_cpcall(L, tickThunk, mScheduler.get()) == 0) {
            return "";
        }
        std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_settop(L, 0);
        return message;
    }

    std::string log() { return eval("table.concat(log, ' ')"); }

    lua_State* L = nullptr;
    std::unique_ptr<ScriptScheduler> mScheduler;
};

}  // namespace

TEST_F(Scheduler, PublishesItselfAsTheGlobalScheduler) {
    EXPECT_EQ(gScheduler, mScheduler.get());
    mScheduler.reset();
    EXPECT_EQ(gScheduler, nullptr);
}

TEST_F(Scheduler, SleepersWakeInSleepOrderOnceTheClockHasPassedTheirTick) {
    ASSERT_EQ(run("sleeper('a', 80) sleeper('b', 80) sleeper('c', 40) sleeper('zero', 0)"), "");
    EXPECT_EQ(mScheduler->sleeperCount(), 4u);
    EXPECT_EQ(tick(), "");  // the clock has not moved: even lua_sleep(0) waits
    EXPECT_EQ(log(), "");
    EXPECT_EQ(frame(), "");  // 1040
    EXPECT_EQ(log(), "zero@1040");
    EXPECT_EQ(frame(), "");  // 1080: a and b are due only once the clock is past 1080
    EXPECT_EQ(log(), "zero@1040 c@1080");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(log(), "zero@1040 c@1080 a@1120 b@1120");
    EXPECT_EQ(mScheduler->sleeperCount(), 0u);
}

TEST_F(Scheduler, SleepersAddedDuringTheWalkAreVisitedInTheSameWalk) {
    ASSERT_EQ(run("n = 0\n"
                  "coroutine.wrap(function() for i = 1, 3 do lua_sleep(0) n = n + 1 end end)()"),
              "");
    // With the clock standing still within a frame, each new sleep waits for the next one.
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(eval("n"), "1");
    EXPECT_EQ(mScheduler->sleeperCount(), 1u);
    // When the clock moves while the list is walked, the appended record is already due.
    gStepPerRead = 1;
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(eval("n"), "3");
    EXPECT_EQ(mScheduler->sleeperCount(), 0u);
}

TEST_F(Scheduler, NegativeSleepWaitsForTheNextFrameInsteadOfSpinning) {
    ASSERT_EQ(run("n = 0\n"
                  "coroutine.wrap(function() while true do lua_sleep(-1000) n = n + 1 end end)()"),
              "");
    EXPECT_EQ(tick(), "");
    EXPECT_EQ(eval("n"), "0");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(frame(), "");
        EXPECT_EQ(eval("n"), std::to_string(i));
    }
}

TEST_F(Scheduler, WaitsAcrossTheWrapOfTheTickCounterAndUpToTheLongestInterval) {
    gNow = 0xFFFFFFF0u;
    ASSERT_EQ(run("sleeper('wrap', 100) sleeper('longest', 2147483647)\n"
                  "function wrapTimer() note('timer@' .. now()) end\n"
                  "function longTimer() note('long@' .. now()) end\n"
                  "lua_set_timer('wrapTimer', 100) lua_set_timer('longTimer', 2147483647)"),
              "");
    EXPECT_EQ(frame(), "");  // 0x18
    EXPECT_EQ(frame(), "");  // 0x40
    EXPECT_EQ(log(), "");
    EXPECT_EQ(frame(), "");  // 0x68, past 0xFFFFFFF0 + 100 = 0x54
    EXPECT_EQ(log(), "wrap@104 timer@104");
    run("log = {}");
    gNow = 0xFFFFFFF0u + 2147483647u;  // exactly at the longest wake tick: not yet
    EXPECT_EQ(tick(), "");
    EXPECT_EQ(eval("#log"), "1");  // only the 100 ms timer
    EXPECT_EQ(frame(1), "");
    EXPECT_EQ(eval("log[2] .. ' ' .. log[4]"), "longest@2147483632 long@2147483632");
}

TEST_F(Scheduler, AnUnreferencedSleepingCoroutineIsKeptAliveAndReleasedAfterItsWake) {
    ASSERT_EQ(run("weak = setmetatable({}, {__mode = 'k'})\n"
                  "local co = coroutine.create(function() lua_sleep(10) note('woke') end)\n"
                  "weak[co] = true\n"
                  "coroutine.resume(co)\n"
                  "co = nil\n"
                  "collectgarbage('collect')"),
              "");
    EXPECT_EQ(eval("next(weak) ~= nil"), "true");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(log(), "woke");
    ASSERT_EQ(run("collectgarbage('collect')"), "");
    EXPECT_EQ(eval("next(weak) == nil"), "true");
}

TEST_F(Scheduler, SleepOnTheMainThreadIsAnErrorAndKeepsNoRecord) {
    EXPECT_EQ(run("lua_sleep(10)"),
              "lua_sleep cannot wait in a callback or timer: they run on the main thread; start a "
              "coroutine");
    EXPECT_EQ(mScheduler->sleeperCount(), 0u);
    // Inside a coroutine, a sleep that cannot yield (here under pcall) fails in the script; its
    // coroutine, which has ended by the wake tick, is not resumed.
    ASSERT_EQ(run("coroutine.wrap(function()\n"
                  "  local ok, message = pcall(lua_sleep, 10)\n"
                  "  note(tostring(ok) .. ' ' .. message)\n"
                  "end)()"),
              "");
    EXPECT_EQ(log(), "false attempt to yield across metamethod/C-call boundary");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(mScheduler->sleeperCount(), 0u);
    EXPECT_EQ(eval("#log"), "1");
}

TEST_F(Scheduler, ACoroutineEndingInAnErrorIsReportedAndTheOthersGoOn) {
    ASSERT_EQ(run("coroutine.wrap(function() lua_sleep(10) error('boom', 0) end)()\n"
                  "sleeper('after', 10)"),
              "");
    testing::internal::CaptureStderr();
    EXPECT_EQ(frame(), "");
    // The message, then the traceback of the coroutine that died.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quelmarind: boom\n"
              "stack traceback:\n"
              "\t[C]: in function 'error'\n"
              "\t[string \"coroutine.wrap(function() lua_sleep(10) err...\"]:1: in function "
              "<[string \"coroutine.wrap(function() lua_sleep(10) err...\"]:1>\n");
    EXPECT_EQ(log(), "after@1040");
}

TEST_F(Scheduler, TimerFiresInTheFramesAfterEachIntervalAtMostOncePerFrame) {
    ASSERT_EQ(run("function every100() note(now()) end\n"
                  "assert(lua_set_timer('every100', 100) == true)"),
              "");
    for (int i = 0; i < 16; ++i) {
        ASSERT_EQ(frame(), "");
    }
    EXPECT_EQ(log(), "1120 1240 1320 1440 1520 1640");
}

TEST_F(Scheduler, ATimerFasterThanTheFramesCatchesUpOneIntervalPerFrame) {
    ASSERT_EQ(run("n = 0 function fast() n = n + 1 end lua_set_timer('fast', 10)"), "");
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(frame(), "");
    }
    EXPECT_EQ(eval("n"), "5");
    // Now 1200 and the schedule stands at 1050: ticks without the clock moving fire once each
    // until the schedule has caught up with 1190.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(tick(), "");
    }
    EXPECT_EQ(eval("n"), "19");
}

TEST_F(Scheduler, NegativeAndZeroIntervalsFireInEveryFrameInWhichTheClockMoved) {
    ASSERT_EQ(run("n = 0 m = 0 function back() n = n + 1 end function zero() m = m + 1 end\n"
                  "lua_set_timer('back', -100) lua_set_timer('zero', 0)"),
              "");
    EXPECT_EQ(tick(), "");
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(frame(), "");
        ASSERT_EQ(tick(), "");
    }
    EXPECT_EQ(eval("n .. ' ' .. m"), "30 30");
}

TEST_F(Scheduler, SettingAnExistingTimerRestartsItsPeriodInPlace) {
    ASSERT_EQ(run("function t() note('t@' .. now()) end\n"
                  "function u() note('u@' .. now()) end\n"
                  "lua_set_timer('t', 100) lua_set_timer('u', 100)"),
              "");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(frame(), "");  // 1080
    ASSERT_EQ(run("lua_set_timer('t', 100)"), "");
    EXPECT_EQ(mScheduler->timerCount(), 2u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(frame(), "");
    }
    EXPECT_EQ(log(), "u@1120 t@1200");
    // Killed and set again before the next tick: reactivated where it stands, ahead of u.
    ASSERT_EQ(run("log = {} lua_kill_timer('t') lua_set_timer('u', 40) lua_set_timer('t', 40)"),
              "");
    EXPECT_EQ(mScheduler->timerCount(), 2u);
    EXPECT_TRUE(mScheduler->timerActive("t"));
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(log(), "t@1280 u@1280");
}

TEST_F(Scheduler, KillInsideTheTimersOwnFunctionStopsItAndTheRecordGoesAtTheNextTick) {
    ASSERT_EQ(run("n = 0\n"
                  "function once() n = n + 1 lua_kill_timer('once') end\n"
                  "lua_set_timer('once', 10)"),
              "");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(eval("n"), "1");
    EXPECT_EQ(mScheduler->timerCount(), 1u);
    EXPECT_FALSE(mScheduler->timerActive("once"));
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(mScheduler->timerCount(), 0u);
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(eval("n"), "1");
}

TEST_F(Scheduler, DueRecordsGoInTheOrderTheyWereMadeNotInTheOrderOfTheirDueTimes) {
    // Made long first, short second: both due in one frame, the long one goes first. A tick
    // resumes the sleepers before it calls the timers.
    ASSERT_EQ(run("function slow() note('slow') end function fast() note('fast') end\n"
                  "function same1() note('same1') end function same2() note('same2') end\n"
                  "lua_set_timer('slow', 150) lua_set_timer('fast', 40)\n"
                  "lua_set_timer('same2', 100) lua_set_timer('same1', 100)\n"
                  "sleeper('long', 150) sleeper('short', 40)"),
              "");
    EXPECT_EQ(frame(200), "");
    EXPECT_EQ(log(), "long@1200 short@1200 slow fast same2 same1");
}

TEST_F(Scheduler, ATimerKeepsItsPlaceUntilTheWalkRemovesIt) {
    // Timers of 30 ms in 40 ms frames: due in every frame.
    ASSERT_EQ(run("function a() note('a') if again then again() end end\n"
                  "function b() note('b') end\n"
                  "function c() note('c') if late then late() end end\n"
                  "lua_set_timer('a', 30) lua_set_timer('b', 30) lua_set_timer('c', 30)"),
              "");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(log(), "a b c");
    // Killed before the tick and set again by a timer ahead of it: still in its place, and
    // restarted (not due in this frame).
    ASSERT_EQ(run("log = {} lua_kill_timer('b') again = function() lua_set_timer('b', 30) end"),
              "");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(log(), "a c");
    EXPECT_EQ(mScheduler->timerCount(), 3u);
    ASSERT_EQ(run("log = {} again = nil"), "");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(log(), "a b c");
    // Killed before the tick and set again by a timer behind it: the walk has removed it, so
    // the new one comes last.
    ASSERT_EQ(run("log = {} lua_kill_timer('b') late = function() lua_set_timer('b', 30) end"), "");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(log(), "a c");
    ASSERT_EQ(run("log = {} late = nil"), "");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(log(), "a c b");
    // A timer that sets itself again in its own call keeps its place.
    ASSERT_EQ(run("log = {} again = function() lua_set_timer('a', 30) end"), "");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(log(), "a c b a c b");
}

TEST_F(Scheduler, KillsDuringTheWalk) {
    // a kills b, which the walk has not reached: b is not called and goes in this tick. c kills
    // a, which the walk has passed: a goes at the next tick.
    ASSERT_EQ(run("function a() note('a') lua_kill_timer('b') end\n"
                  "function b() note('b') end\n"
                  "function c() note('c') lua_kill_timer('a') end\n"
                  "lua_set_timer('a', 30) lua_set_timer('b', 30) lua_set_timer('c', 30)"),
              "");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(log(), "a c");
    EXPECT_EQ(mScheduler->timerCount(), 2u);
    EXPECT_FALSE(mScheduler->timerActive("a"));
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(log(), "a c c");
    EXPECT_EQ(mScheduler->timerCount(), 1u);
    // A timer made during the walk is reached by it, and called when the clock has moved past
    // its first due time meanwhile.
    ASSERT_EQ(run("log = {} lua_kill_timer('c')\n"
                  "function d() note('d') lua_set_timer('e', 0) end\n"
                  "function e() note('e') end\n"
                  "lua_set_timer('d', 30)"),
              "");
    gStepPerRead = 1;
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(log(), "d e");
}

TEST_F(Scheduler, ManyRecordsStayInOrder) {
    // 300 timers and sleepers made in one order with due times in another.
    ASSERT_EQ(
        run("order = {}\n"
            "for i = 1, 300 do\n"
            "  local name = 't' .. i\n"
            "  _G[name] = function() order[#order + 1] = i end\n"
            "  lua_set_timer(name, (i * 7) % 120)\n"
            "  coroutine.wrap(function() lua_sleep((i * 13) % 120) order[#order + 1] = -i end)()\n"
            "end"),
        "");
    EXPECT_EQ(frame(200), "");
    // Every sleeper in the order it slept, then every timer in the order it was set.
    EXPECT_EQ(eval("#order"), "600");
    EXPECT_EQ(eval("(function() for i = 1, 300 do\n"
                   "  if order[i] ~= -i or order[300 + i] ~= i then return i end\n"
                   "end return 'ordered' end)()"),
              "ordered");
}

namespace {

// wait(name): the calling coroutine waits for the event, as a sprite's action does.
int waitForEvent(lua_State* L) {
    std::size_t length = 0;
    const char* name = luaL_checklstring(L, 1, &length);
    lua_pushthread(L);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    gScheduler->addWaiter(L, ref, std::string_view(name, length), false);
    return lua_yield(L, 0);
}

}  // namespace

TEST_F(Scheduler, EventWaitsEndAtTheTickAfterTheEventIsSetOrDeleted) {
    lua_register(L, "wait", waitForEvent);
    // The third coroutine is resumed by other means and goes to sleep: its wait is dropped.
    ASSERT_EQ(run("lua_create_event('ev') lua_create_event('gone')\n"
                  "coroutine.wrap(function() wait('ev') note('ev') end)()\n"
                  "coroutine.wrap(function() wait('gone') note('gone') end)()\n"
                  "local co = coroutine.create(function()\n"
                  "  wait('ev') note('other') lua_sleep(100000) note('never')\n"
                  "end)\n"
                  "coroutine.resume(co)\n"
                  "coroutine.wrap(function() wait('nothing') note('nothing') end)()\n"
                  "coroutine.resume(co)"),
              "");
    EXPECT_EQ(mScheduler->waiterCount(), 4u);
    EXPECT_EQ(log(), "other");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(log(), "other nothing");  // a wait on a missing event ends at once
    EXPECT_EQ(mScheduler->waiterCount(), 2u);
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(log(), "other nothing");
    ASSERT_EQ(run("lua_set_event('ev') lua_del_event('gone')"), "");
    EXPECT_EQ(log(), "other nothing");  // resumed at the next tick
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(log(), "other nothing ev gone");
    EXPECT_EQ(mScheduler->waiterCount(), 0u);
    EXPECT_EQ(mScheduler->sleeperCount(), 1u);
}

TEST_F(Scheduler, TimerFunctionIsLookedUpAtEachCallAndItsErrorsAreFatal) {
    // A timer function runs protected; its error (or a missing function) takes the fatal path,
    // which no script can catch: the message goes to standard error and the process ends.
    ASSERT_EQ(run("lua_set_timer('missing', 10)"), "");
    EXPECT_EXIT(frame(), ::testing::ExitedWithCode(1), "quelmarind: attempt to call a nil value");
    ASSERT_EQ(run("function missing() error('from timer', 0) end"), "");
    EXPECT_EXIT(frame(), ::testing::ExitedWithCode(1), "quelmarind: from timer");
    ASSERT_EQ(run("function missing() note('called') end"), "");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(log(), "called");
}

TEST_F(Scheduler, TimerFunctionsArgumentCountsAndChecks) {
    struct Case {
        const char* call;
        const char* result;
    };
    const Case cases[] = {
        {"lua_set_timer('x')", "false"},
        {"lua_set_timer('x', 10, 1)", "false"},
        {"lua_set_timer()", "false"},
        {"lua_set_timer({}, 10, 1)", "false"},
        {"select('#', lua_kill_timer())", "0"},
        {"select('#', lua_kill_timer('x', 1))", "0"},
        {"lua_set_timer({}, 10)",
         "error: [string \"return tostring(lua_set_timer({}, 10))\"]:1: "
         "bad argument #1 to 'lua_set_timer' (string expected, got "
         "table)"},
        {"lua_set_timer('x', 'y')",
         "error: [string \"return tostring(lua_set_timer('x', "
         "'y'))\"]:1: bad argument #2 to 'lua_set_timer' (number "
         "expected, got string)"},
        {"lua_kill_timer({})",
         "error: [string \"return tostring(lua_kill_timer({}))\"]:1: bad "
         "argument #1 to 'lua_kill_timer' (string expected, got table)"},
        {"lua_sleep('x')",
         "error: [string \"return tostring(lua_sleep('x'))\"]:1: bad argument "
         "#1 to 'lua_sleep' (number expected, got string)"},
        {"lua_set_timer(12, 10)", "true"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eval(c.call), c.result) << c.call;
    }
    EXPECT_EQ(mScheduler->timerCount(), 1u);
    EXPECT_TRUE(mScheduler->timerActive("12"));
    ASSERT_EQ(run("lua_kill_timer('12', 1)"), "");
    EXPECT_TRUE(mScheduler->timerActive("12"));
}

TEST_F(Scheduler, NamesAreComparedByteForByteAndLongerThan255AreRefused) {
    ASSERT_EQ(run("long255 = string.rep('n', 255) long256 = long255 .. 'n'"), "");
    EXPECT_EQ(eval("lua_set_timer(long255, 10)"), "true");
    EXPECT_EQ(eval("lua_set_timer(long256, 10)"), "false");
    EXPECT_EQ(eval("lua_set_timer('Case', 10)"), "true");
    EXPECT_EQ(eval("lua_set_timer('a\\0b', 10)"), "true");
    EXPECT_EQ(eval("lua_set_timer('a', 10)"), "true");
    EXPECT_EQ(mScheduler->timerCount(), 4u);
    EXPECT_FALSE(mScheduler->timerActive("case"));

    EXPECT_EQ(eval("lua_create_event(long255)"), "true");
    EXPECT_EQ(eval("lua_create_event(long256)"), "false");
    EXPECT_EQ(eval("lua_set_event(long256)"), "true");
    EXPECT_EQ(eval("lua_del_event(long256)"), "false");
    EXPECT_EQ(eval("lua_create_event('E')"), "true");
    EXPECT_EQ(eval("lua_create_event('e')"), "true");
    EXPECT_EQ(eval("lua_create_event('e\\0x')"), "true");
    EXPECT_EQ(mScheduler->eventCount(), 4u);
    EXPECT_TRUE(mScheduler->eventExists(std::string(255, 'n')));
    EXPECT_FALSE(mScheduler->createEvent(std::string(256, 'n'), L));
}

TEST_F(Scheduler, EventsAreCreatedOnceSetAndDeleted) {
    struct Case {
        const char* call;
        const char* result;
    };
    const Case cases[] = {
        {"lua_create_event('done')", "true"}, {"lua_create_event('done')", "false"},
        {"lua_create_event(nil)", "false"},   {"lua_create_event()", "false"},
        {"lua_create_event({})", "false"},    {"lua_create_event(7)", "true"},
        {"lua_set_event('nobody')", "true"},  {"lua_set_event(nil, true)", "false"},
        {"lua_set_event('done')", "true"},    {"lua_del_event('7')", "true"},
        {"lua_del_event(7)", "false"},        {"lua_del_event(nil)", "false"},
        {"lua_del_event()", "false"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eval(c.call), c.result) << c.call;
    }
    EXPECT_EQ(mScheduler->eventCount(), 1u);
    EXPECT_FALSE(mScheduler->eventExists("nobody"));
    EXPECT_TRUE(mScheduler->eventSignalled("done"));  // one argument: signalled
    ASSERT_EQ(run("lua_set_event('done', false)"), "");
    EXPECT_FALSE(mScheduler->eventSignalled("done"));
    ASSERT_EQ(run("lua_set_event('done', 0)"), "");  // any value but nil and false is true
    EXPECT_TRUE(mScheduler->eventSignalled("done"));
    ASSERT_EQ(run("lua_set_event('done', nil)"), "");
    EXPECT_FALSE(mScheduler->eventSignalled("done"));
    EXPECT_EQ(eval("lua_del_event('done')"), "true");
    EXPECT_EQ(mScheduler->eventCount(), 0u);
}

TEST_F(Scheduler, EngineSideEventsShareTheScriptsList) {
    EXPECT_TRUE(mScheduler->createEvent("sprite_done", L));
    EXPECT_FALSE(mScheduler->eventSignalled("sprite_done"));
    EXPECT_EQ(eval("lua_create_event('sprite_done')"), "false");
    EXPECT_TRUE(mScheduler->setEvent("sprite_done", true));
    EXPECT_TRUE(mScheduler->eventSignalled("sprite_done"));
    EXPECT_FALSE(mScheduler->setEvent("other", true));
    EXPECT_EQ(eval("lua_del_event('sprite_done')"), "true");
    EXPECT_FALSE(mScheduler->deleteEvent("sprite_done"));
}

TEST_F(Scheduler, DestructionFreesEverythingWithoutResumingOrCalling) {
    ASSERT_EQ(run("n = 0 function t() n = n + 1 end lua_set_timer('t', 10)\n"
                  "coroutine.wrap(function() lua_sleep(10) n = n + 1 end)()\n"
                  "lua_create_event('e')"),
              "");
    gNow += 1000;
    mScheduler.reset();
    EXPECT_EQ(eval("n"), "0");
}

TEST(SchedulerLifetime, OutlivesTheInterpreterLikeTheFramesScheduler) {
    // The frame closes the interpreter first and destroys its scheduler last.
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    {
        ScriptScheduler scheduler;
        scheduler.setInterpreter(L);
        GuardedFunctions::registerGlobals(L, SchedulerFunctions::kFunctions);
        ASSERT_EQ(
            luaL_dostring(L,
                          "function t() end lua_set_timer('t', 10)\n"
                          "for i = 1, 3 do coroutine.wrap(function() lua_sleep(10) end)() end"),
            0);
        EXPECT_EQ(scheduler.sleeperCount(), 3u);
        lua_close(L);
    }
    EXPECT_EQ(gScheduler, nullptr);
}
