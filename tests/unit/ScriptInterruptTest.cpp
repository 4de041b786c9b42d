// SIGINT and SIGTERM: the first one interrupts the script code that runs, once; outside
// script code it only asks the loop to end.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "DialectLua.h"
#include "script/ScriptInterrupt.h"

namespace {

int raiseSignal(lua_State*) {
    std::raise(SIGINT);
    return 0;
}

class ScriptInterruptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptInterrupt::reset();
        ScriptInterrupt::handleSignals();
        lua_register(mLua.state(), "signal", raiseSignal);
    }
    void TearDown() override {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        ScriptInterrupt::reset();
    }

    DialectLua mLua;
};

const char* kSum = "local n = 0 for i = 1, 100000 do n = n + i end return n";

}  // namespace

TEST_F(ScriptInterruptTest, TheRunningCodeFailsOnce) {
    ScriptInterrupt::enterScript();
    EXPECT_EQ(mLua.run("signal()\nwhile true do end"), "run error: test:2: interrupted!");
    EXPECT_TRUE(ScriptInterrupt::stopRequested());
    // Code that runs after it is left alone.
    EXPECT_EQ(mLua.run(kSum), "5000050000");
    ScriptInterrupt::leaveScript();
}

TEST_F(ScriptInterruptTest, ReachesTheRunningCoroutine) {
    ScriptInterrupt::enterScript();
    EXPECT_EQ(mLua.run("local co = coroutine.create(function()\n"
                       "  return coroutine.resume(coroutine.create(function()\n"
                       "    signal() while true do end end))\n"
                       "end) return coroutine.resume(co)"),
              "true,false,test:3: interrupted!");
    ScriptInterrupt::leaveScript();
}

TEST_F(ScriptInterruptTest, ASignalOutsideScriptCodeInterruptsNothing) {
    std::raise(SIGINT);
    EXPECT_TRUE(ScriptInterrupt::stopRequested());
    ScriptInterrupt::enterScript();
    EXPECT_EQ(mLua.run(kSum), "5000050000");
    ScriptInterrupt::leaveScript();
    // Nor does one that no script code took before leaveScript.
    ScriptInterrupt::reset();
    ScriptInterrupt::enterScript();
    std::raise(SIGINT);
    ScriptInterrupt::leaveScript();
    ScriptInterrupt::enterScript();
    EXPECT_EQ(mLua.run(kSum), "5000050000");
    ScriptInterrupt::leaveScript();
}
