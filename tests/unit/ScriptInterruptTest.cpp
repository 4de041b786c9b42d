// SIGINT and SIGTERM: the first one interrupts the script code that runs, once; outside
// script code it only asks the loop to end.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "DialectLua.h"
#include "lua/host/ScriptInterrupt.h"

namespace {

// Registered as the script global "signal", so that script code can raise SIGINT while it is
// itself running.
int raiseSignal(lua_State*) {
    std::raise(SIGINT);
    return 0;
}

class ScriptInterruptTest : public ::testing::Test {
  protected:
    // Reset comes before the handlers are installed, so a signal taken in an earlier test does not
    // carry over.
    void SetUp() override {
        ScriptInterrupt::reset();
        ScriptInterrupt::handleSignals();
        lua_register(mLua.state(), "signal", raiseSignal);
    }
    void TearDown() override {
        // Restores the default action for both signals, so a signal after the test no longer goes
        // through ScriptInterrupt.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        ScriptInterrupt::reset();
    }

    DialectLua mLua;
};

// Runs to the end when nothing interrupts it: 1 + 2 + … + 100000 = 100000 · 100001 / 2 =
// 5000050000.
const char* kSum = "local n = 0 for i = 1, 100000 do n = n + i end return n";

}  // namespace

TEST_F(ScriptInterruptTest, TheRunningCodeFailsOnce) {
    ScriptInterrupt::enterScript(mLua.state());
    EXPECT_EQ(mLua.run("debug.sethook(print, '', 1000000000)\n"
                       "signal()\n"
                       "while true do end"),
              "run error: test:2: interrupted!");
    // The stop request stays set after the interrupt was delivered; the interrupt itself is spent.
    EXPECT_TRUE(ScriptInterrupt::stopRequested());
    // Code that runs after it is left alone, and the script's own hook is back.
    EXPECT_EQ(mLua.run(kSum), "5000050000");
    // debug.gethook must report the script's own hook, function, mask and count, unchanged.
    EXPECT_EQ(mLua.run("return debug.gethook()"), mLua.run("return print, '', 1000000000"));
    ScriptInterrupt::leaveScript();
}

TEST_F(ScriptInterruptTest, ReachesTheRunningCoroutine) {
    ScriptInterrupt::enterScript(mLua.state());
    // The signal comes from the innermost coroutine, so only its resume fails (false and the
    // message), while the outer resume still returns true.
    EXPECT_EQ(mLua.run("local co = coroutine.create(function()\n"
                       "  return coroutine.resume(coroutine.create(function()\n"
                       "    while true do signal() end end))\n"
                       "end) return coroutine.resume(co)"),
              "true,false,test:3: interrupted!");
    // Each interrupt is delivered once, so the state is reset before the next case.
    ScriptInterrupt::reset();
    ScriptInterrupt::enterScript(mLua.state());
    EXPECT_EQ(mLua.run("local f = coroutine.wrap(function() coroutine.yield(1)\n"
                       "  while true do signal() end end)\n"
                       "return f(), pcall(f)"),
              "1,false,test:2: interrupted!");
    ScriptInterrupt::leaveScript();
    // The engine's resumes as well.
    ScriptInterrupt::reset();
    ScriptInterrupt::enterScript(mLua.state());
    // lua_newthread leaves the thread on the main state's stack; it is popped below. Without a
    // chunk name, luaL_loadstring names the chunk after its source text, hence the [string "…"]
    // prefix.
    lua_State* thread = lua_newthread(mLua.state());
    luaL_loadstring(thread, "while true do signal() end");
    EXPECT_EQ(ScriptInterrupt::resume(thread, 0), LUA_ERRRUN);
    EXPECT_STREQ(lua_tostring(thread, -1),
                 "[string \"while true do signal() end\"]:1: interrupted!");
    lua_pop(mLua.state(), 1);
    ScriptInterrupt::leaveScript();
}

TEST_F(ScriptInterruptTest, ResumeAndWrapGiveWhatTheLibraryGives) {
    lua_State* stock = luaL_newstate();
    luaL_openlibs(stock);
    // The "=test" chunk name and the "run error: " prefix with comma-joined tostring results make
    // a stock Lua state answer in the same form as mLua.run.
    auto runStock = [stock](const char* code) {
        if (luaL_loadbuffer(stock, code, std::strlen(code), "=test") != 0 ||
            lua_pcall(stock, 0, LUA_MULTRET, 0) != 0) {
            std::string message = std::string("run error: ") + lua_tostring(stock, -1);
            // Clearing the stack keeps each case's results from leaking into the next.
            lua_settop(stock, 0);
            return message;
        }
        std::string out;
        for (int i = 1; i <= lua_gettop(stock); ++i) {
            lua_getglobal(stock, "tostring");
            lua_pushvalue(stock, i);
            lua_call(stock, 1, 1);
            out += (i > 1 ? "," : "") + std::string(lua_tostring(stock, -1));
            lua_pop(stock, 1);
        }
        lua_settop(stock, 0);
        return out;
    };
    // The cases cover yields, errors with and without position, non-string errors, bad arguments,
    // dead and self-resumed coroutines, and 7000 arguments passed through a resume.
    const char* cases[] = {
        "local f = coroutine.wrap(function(a, b) local c = coroutine.yield(a + b)\n"
        "  return c * 2, 'done' end)\n"
        "local x = f(1, 2) local y, z = f(5) return x, y, z, pcall(f)",
        "local f = coroutine.wrap(function() error('boom') end) return pcall(f)",
        "local f = coroutine.wrap(function() error('boom', 0) end) f()",
        "local f = coroutine.wrap(function() error(42, 0) end) f()",
        "local f = coroutine.wrap(function() error({}) end) return type(select(2, pcall(f)))",
        "local f = coroutine.wrap(function() return coroutine.status(coroutine.running()) end)\n"
        "return f()",
        "return pcall(coroutine.wrap, print)",
        "coroutine.wrap(print)",
        "coroutine.wrap()",
        "return coroutine.resume(coroutine.create(function(...) return ... end), 4, 5)",
        "return coroutine.resume(coroutine.create(function() error('x') end))",
        "coroutine.resume(42)",
        "return pcall(coroutine.resume)",
        "local co = coroutine.create(function() end) coroutine.resume(co)\n"
        "return coroutine.resume(co)",
        "local co co = coroutine.create(function() return coroutine.resume(co) end)\n"
        "return coroutine.resume(co)",
        "return coroutine.resume(coroutine.create(function(...) return select('#', ...) end),"
        "unpack({}, 1, 7000))",
    };
    for (const char* code : cases) {
        // The failing case's code is printed with the mismatch.
        EXPECT_EQ(mLua.run(code), runStock(code)) << code;
    }
    lua_close(stock);
}

TEST_F(ScriptInterruptTest, ASignalOutsideScriptCodeInterruptsNothing) {
    // Raised before enterScript: only the stop request is set.
    std::raise(SIGINT);
    EXPECT_TRUE(ScriptInterrupt::stopRequested());
    ScriptInterrupt::enterScript(mLua.state());
    EXPECT_EQ(mLua.run(kSum), "5000050000");
    ScriptInterrupt::leaveScript();
    // Nor does one that no script code took before leaveScript.
    ScriptInterrupt::reset();
    ScriptInterrupt::enterScript(mLua.state());
    // Nothing running takes this signal, and leaveScript drops it, so the next run goes to the
    // end.
    std::raise(SIGINT);
    ScriptInterrupt::leaveScript();
    ScriptInterrupt::enterScript(mLua.state());
    EXPECT_EQ(mLua.run(kSum), "5000050000");
    ScriptInterrupt::leaveScript();
}
