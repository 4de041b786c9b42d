// The engine library's modules against the engine's own mechanisms, whole frames on the virtual
// clock with a 240 x 320 16-bit screen on SDL's dummy driver:
//   Transition100: a frame in which 100 sprites (32 x 32, with an alpha channel, a game's usual
//     moving things) glide, moved by the transition module, against the same motion done by
//     the widgets' own moveTo.
//   Transition100Bare: the same with 100 opaque 8 x 8 boxes, which cost almost nothing to draw:
//     the module's own cost per tween shows.
//   TimerIdle10000: a frame in which none of 10 000 pending calls of the timer module is due,
//     against a frame with 10 000 engine timers (lua_set_timer) none of which is due.
#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
}

#include <SDL.h>

#include <string>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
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

// The same, as 32 x 32 sprite icons with an alpha channel from a sheet in the game directory.
const char* kSprites =
    "top = Container() top:setSize(240, 320) top:setOpaque(true) SetTopContainer(top)\n"
    "sheet = SpriteManager() sheet:LoadXml('sheet.xml')\n"
    "boxes = {}\n"
    "for i = 0, 99 do\n"
    "    local b = SpriteIcon(sheet, 'ball') b:setSize(32, 32) b:ShowAction('pic')\n"
    "    b:setPosition((i % 10) * 20, math.floor(i / 10) * 20)\n"
    "    top:add(b) boxes[#boxes + 1] = b\n"
    "end\n";

// Writes the sprite of kSprites: a disc of half-transparent colour on a transparent square.
void writeSpriteSheet(const TempAppDir& dir) {
    SDL_Surface* ball = makePicture(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int dx = x - 16, dy = y - 16;
            if (dx * dx + dy * dy < 225) {
                fillRect(ball, x, y, 1, 1, 0x3060C0 + static_cast<Uint32>(x * 4) * 0x10000,
                         static_cast<Uint8>(255 - (dx * dx + dy * dy) / 2));
            }
        }
    }
    dir.writePicture("ball.png", ball);
    SDL_FreeSurface(ball);
    dir.write("sheet.xml",
              "<Game><Sprites><sprite name=\"ball\" pic=\"ball.png\" alpha_channel=\"1\" "
              "w=\"32\" h=\"32\"><action name=\"pic\" fps=\"1\"><frame x=\"0\" y=\"0\" "
              "w=\"32\" h=\"32\"/></action></sprite></Sprites></Game>");
}

void runFrames(benchmark::State& state, const std::string& script, const char* check) {
    if (!startVideoDriver()) {
        state.SkipWithError("no video driver");
        return;
    }
    {
        TempAppDir dir;
        writeSpriteSheet(dir);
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

const char* kByMoveTo =
    "for _, b in ipairs(boxes) do b:moveTo(b:getX() + 100, b:getY() + 100, 2000000000) end\n";
const char* kByTransition =
    "local transition = require 'transition'\n"
    "local function glide(p) local w = 1 - (1 - p) ^ 2 return w * w end\n"
    "for _, b in ipairs(boxes) do transition.to(b, {x = b:getX() + 100, y = b:getY() + 100, "
    "time = 2000000000, easing = glide}) end\n";

void transitionBaseline(benchmark::State& state) {
    runFrames(state, std::string(kSprites) + kByMoveTo, "boxes[1]:getX() < 100");
}

void transitionSubject(benchmark::State& state) {
    runFrames(state, std::string(kSprites) + kByTransition, "boxes[1]:getX() < 100");
}

void transitionBareBaseline(benchmark::State& state) {
    runFrames(state, std::string(kGrid) + kByMoveTo, "boxes[1]:getX() < 104");
}

void transitionBareSubject(benchmark::State& state) {
    runFrames(state, std::string(kGrid) + kByTransition, "boxes[1]:getX() < 104");
}

const char* kSmallScreen = "top = Container() top:setSize(240, 320) SetTopContainer(top)\n";

void timerIdleBaseline(benchmark::State& state) {
    runFrames(state,
              std::string(kSmallScreen) +
                  "function later() error('due') end\n"
                  "for i = 1, 10000 do lua_set_timer('later' .. i, 2000000000 - i) _G['later' .. "
                  "i] = later end\n",
              "true");
}

void timerIdleSubject(benchmark::State& state) {
    runFrames(state,
              std::string(kSmallScreen) +
                  "local timer = require 'timer'\n"
                  "function later() error('due') end\n"
                  "for i = 1, 10000 do timer.after(2000000000 - i, later) end\n"
                  "pending = timer.pending\n",
              "pending() == 10000");
}

}  // namespace

BENCHMARK(transitionBaseline)->Name("Transition100/baseline");
BENCHMARK(transitionSubject)->Name("Transition100/subject");
BENCHMARK(transitionBareBaseline)->Name("Transition100Bare/baseline");
BENCHMARK(transitionBareSubject)->Name("Transition100Bare/subject");
BENCHMARK(timerIdleBaseline)->Name("TimerIdle10000/baseline");
BENCHMARK(timerIdleSubject)->Name("TimerIdle10000/subject");
