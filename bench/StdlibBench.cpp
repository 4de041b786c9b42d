// The engine library's modules against the engine's own mechanisms, whole frames on the virtual
// clock with a 240 x 320 16-bit screen on SDL's dummy driver:
//   Transition100: a frame in which 100 widgets glide, moved by the transition module, against
//     the same motion done by the widgets' own moveTo.
//   TimerIdle10000: a frame in which none of 10 000 pending calls of the timer module is due,
//     against a frame with 10 000 engine timers (lua_set_timer) none of which is due.
#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
}

#include <SDL.h>

#include <string>

#include "SdlTestSupport.h"
#include "platform/EngineClock.h"
#include "runtime/GameFrame.h"

namespace {

// An application frame that runs script text as its game and then frames on demand.
class BenchFrame : public GameFrame {
  public:
    explicit BenchFrame(const std::string& script) {
        EngineClock::useVirtual(true);
        registerMediaFunctions();
        registerPlatformFunctions();
        registerFrameFunctions();
        lua_State* L = lua();
        const std::string prelude = "package.path = package.path .. ';" QMD_STDLIB_DIR
                                    "/?.lua'\n"
                                    "S_SetVideoMode(240, 320, 16, 0) S_ShowCursor(0) init_gui()\n";
        mReady = luaL_loadstring(L, (prelude + script).c_str()) == 0 && lua_pcall(L, 0, 0, 0) == 0;
        if (!mReady) {
            mError = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "error";
            lua_pop(L, 1);
        }
    }
    ~BenchFrame() override { EngineClock::useVirtual(false); }

    void frame() { runFrame(false); }
    bool ready() const { return mReady; }
    const std::string& error() const { return mError; }
    bool holds(const char* expression) {
        lua_State* L = lua();
        const bool held = luaL_loadstring(L, (std::string("return ") + expression).c_str()) == 0 &&
                          lua_pcall(L, 0, 1, 0) == 0 && lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        return held;
    }

  private:
    bool mReady = false;
    std::string mError;
};

// 100 opaque 8 x 8 widgets in a 10 x 10 grid on a screen-sized opaque container (a screen's
// background), each set to glide
// 100 pixels down-right over a time far longer than the run, with moveTo's easing.
const char* kGrid =
    "top = Container() top:setSize(240, 320) top:setOpaque(true) SetTopContainer(top)\n"
    "boxes = {}\n"
    "for i = 0, 99 do\n"
    "    local b = Container() b:setOpaque(true) b:setBaseColor(200, 40, 40)\n"
    "    b:setDimension(4 + (i % 10) * 20, 4 + math.floor(i / 10) * 20, 8, 8)\n"
    "    top:add(b) boxes[#boxes + 1] = b\n"
    "end\n";

void runFrames(benchmark::State& state, const std::string& script, const char* check) {
    if (!startVideoDriver()) {
        state.SkipWithError("no video driver");
        return;
    }
    {
        BenchFrame frame(script);
        if (!frame.ready()) {
            state.SkipWithError(frame.error().c_str());
        } else {
            frame.frame();  // the first frame starts what waits for it
            for (auto _ : state) {
                frame.frame();
            }
            if (!frame.holds(check)) {
                state.SkipWithError(check);
            }
        }
    }
    SDL_Quit();
}

void transitionBaseline(benchmark::State& state) {
    runFrames(state,
              std::string(kGrid) +
                  "for _, b in ipairs(boxes) do b:moveTo(b:getX() + 100, b:getY() + 100, "
                  "100000000) end\n",
              "boxes[1]:getX() < 104");
}

void transitionSubject(benchmark::State& state) {
    runFrames(state,
              std::string(kGrid) +
                  "local transition = require 'transition'\n"
                  "local function glide(p) local w = 1 - (1 - p) ^ 2 return w * w end\n"
                  "for _, b in ipairs(boxes) do transition.to(b, {x = b:getX() + 100, y = "
                  "b:getY() + 100, time = 100000000, easing = glide}) end\n",
              "boxes[1]:getX() < 104");
}

const char* kSmallScreen = "top = Container() top:setSize(240, 320) SetTopContainer(top)\n";

void timerIdleBaseline(benchmark::State& state) {
    runFrames(state,
              std::string(kSmallScreen) +
                  "function later() error('due') end\n"
                  "for i = 1, 10000 do lua_set_timer('later' .. i, 100000000 + i) _G['later' .. "
                  "i] = later end\n",
              "true");
}

void timerIdleSubject(benchmark::State& state) {
    runFrames(state,
              std::string(kSmallScreen) +
                  "local timer = require 'timer'\n"
                  "function later() error('due') end\n"
                  "for i = 1, 10000 do timer.after(100000000 + i, later) end\n"
                  "pending = timer.pending\n",
              "pending() == 10000");
}

}  // namespace

BENCHMARK(transitionBaseline)->Name("Transition100/baseline");
BENCHMARK(transitionSubject)->Name("Transition100/subject");
BENCHMARK(timerIdleBaseline)->Name("TimerIdle10000/baseline");
BENCHMARK(timerIdleSubject)->Name("TimerIdle10000/subject");
