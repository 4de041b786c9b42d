// Author mode costs nothing per frame: the shipped game played headless on the virtual clock
// through its recorded first picture (title screen, the playing screen, the level-complete
// window), timed from its first frame to its last, as a shipped run (baseline) and under --dev
// (subject). Start-up and shut-down are not timed.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "lua/host/LuaState.h"
#include "platform/AppPaths.h"
#include "platform/EngineClock.h"
#include "runtime/FindDiffFrame.h"
#include "runtime/InputReplay.h"

namespace {

constexpr long kFrames = 90;  // the replay ends in the level-complete window

void playShippedGame(benchmark::State& state, bool dev) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("QMD_GAME_SEED", "7", 1);
    InputReplay replay;
    std::string error;
    if (!setAppDir(QMD_GAME_DIR) ||
        !replay.load(std::string(QMD_DEMO_DIR) + "/replays/first-picture.txt", error) ||
        SDL_Init(SDL_INIT_NOPARACHUTE) < 0) {
        state.SkipWithError(("cannot start the shipped game: " + error).c_str());
        return;
    }
    EngineClock::useVirtual(true);
    LuaState::acceptPlainSource(dev);
    // The game's own output (the engine writes the events it pumps) stays out of the report.
    std::fflush(stdout);
    const int output = dup(STDOUT_FILENO);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    for (auto _ : state) {
        state.PauseTiming();
        InputReplay input = replay;  // from its first line again
        auto frame = std::make_unique<FindDiffFrame>();
        frame->setFrameLimit(kFrames);
        frame->setInputReplay(&input);
        frame->init();
        if (frame->screen() == nullptr || frame->startFailed()) {
            state.SkipWithError("the shipped game did not start");
            break;
        }
        state.ResumeTiming();
        frame->run();
        state.PauseTiming();
        if (frame->frameNumber() != kFrames) {
            state.SkipWithError("the shipped game ended early");
        }
        frame.reset();
        state.ResumeTiming();
    }
    std::fflush(stdout);
    dup2(output, STDOUT_FILENO);
    close(output);
    close(quiet);
    LuaState::acceptPlainSource(false);
    EngineClock::useVirtual(false);
    SDL_Quit();
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(kFrames),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void shippedFrame(benchmark::State& state) {
    playShippedGame(state, false);
}

void devFrame(benchmark::State& state) {
    playShippedGame(state, true);
}

}  // namespace

BENCHMARK(shippedFrame)->Name("ShippedGameFrame/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(devFrame)->Name("ShippedGameFrame/subject")->Unit(benchmark::kMillisecond);
