// How costs grow with the number of items: each series is measured at several sizes (in
// processor time of the thread) and reports "ns_per_item" (the measured time divided by the
// items), which stays flat when the cost grows linearly.
//   Growth/Build{Sprites,Widgets}/N: N sprite icons (or empty containers) made and added at a
//     position to one container in the GUI.
//   Growth/Frame{Sprites,Widgets}/N: one frame of GUI logic and drawing over them.
//   Growth/Teardown{Sprites,Widgets}/N: the program's shut-down order: the GUI is destroyed,
//     then the widgets, the last made first, then the container.
//   Growth/NestedFrame/N: one frame over N containers each inside the previous one.
//   Growth/NestedBuild/N, Growth/NestedTeardown/N: making and destroying that chain.
//   Growth/TimerRegister/N: N named timers set (lua_set_timer's scheduler side).
//   Growth/IdleTick/N: a tick with N timers and N sleepers, none due ("ns_per_item" per
//     record: near zero when an idle record costs nothing).
//   Growth/TimerCall/N: a tick calling N due timer functions; "allocs_per_call" counts the
//     interpreter's and C++ allocations per call (must read 0).
//   Growth/SleeperWake/N: a tick resuming N coroutines that sleep again at once.
#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "WidgetScene.h"
#include "api/SchedulerFunctions.h"
#include "lua/binding/GuardedFunctions.h"
#include "lua/host/ScriptScheduler.h"
#include "platform/EngineClock.h"
#include "widgets/Container.h"
#include "widgets/SpriteIcon.h"

namespace {

// The thread's processor time: the machines that run benchmarks are often shared.
struct BenchClock {
    static double now() {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
    }
};

double secondsSince(double start) {
    return BenchClock::now() - start;
}

void reportPerItem(benchmark::State& state, double seconds, double items) {
    state.counters["ns_per_item"] =
        benchmark::Counter(seconds * 1e9 / items, benchmark::Counter::kAvgIterations);
}

enum class Phase { kBuild, kFrame, kTeardown };

// One frame of the GUI on the engine clock (its logic and its drawing); its processor time.
template <class Gui>
double timeFrame(Gui& gui) {
    EngineClock::advanceFrame();
    const double start = BenchClock::now();
    gui.logic();
    gui.draw();
    return secondsSince(start);
}

std::unique_ptr<gcn::Widget> makeSprite(WidgetScene& scene) {
    auto icon = std::make_unique<SpriteIcon>(&scene.mManager, "tile");
    icon->playAction("show", -1);
    return icon;
}

std::unique_ptr<gcn::Widget> makeWidget(WidgetScene&) {
    auto box = std::make_unique<Container>();
    box->setSize(16, 16);
    return box;
}

// N widgets in one container under the GUI's top; times the phase asked for.
void flatGrowth(benchmark::State& state, Phase phase, bool sprites) {
    WidgetScene scene;
    if (!scene.ready()) {
        state.SkipWithError("no screen or sprite sheet");
        return;
    }
    const auto n = static_cast<std::size_t>(state.range(0));
    double total = 0;
    for (auto _ : state) {
        auto top = std::make_unique<Container>();
        top->setDimension(gcn::Rectangle(0, 0, WidgetScene::kWidth, WidgetScene::kHeight));
        auto gui = scene.makeGui();
        gui->setTop(top.get());
        std::vector<std::unique_ptr<gcn::Widget>> widgets;
        widgets.reserve(n);

        auto start = BenchClock::now();
        for (std::size_t i = 0; i < n; ++i) {
            widgets.push_back(sprites ? makeSprite(scene) : makeWidget(scene));
            top->add(widgets.back().get(), static_cast<int>(i % 14) * 16,
                     static_cast<int>(i / 14 % 20) * 16);
        }
        double seconds = secondsSince(start);

        if (phase == Phase::kFrame) {
            seconds = timeFrame(*gui);
        }

        start = BenchClock::now();
        gui.reset();
        while (!widgets.empty()) {
            widgets.pop_back();
        }
        top.reset();
        if (phase == Phase::kTeardown) {
            seconds = secondsSince(start);
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    reportPerItem(state, total, static_cast<double>(n));
}

// N containers each inside the previous one, a sprite icon in the innermost.
void nestedGrowth(benchmark::State& state, Phase phase) {
    WidgetScene scene;
    if (!scene.ready()) {
        state.SkipWithError("no screen or sprite sheet");
        return;
    }
    const auto n = static_cast<std::size_t>(state.range(0));
    double total = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<Container>> chain;
        chain.reserve(n);
        auto start = BenchClock::now();
        for (std::size_t i = 0; i < n; ++i) {
            chain.push_back(std::make_unique<Container>());
            chain.back()->setDimension(
                gcn::Rectangle(0, 0, WidgetScene::kWidth, WidgetScene::kHeight));
            if (i > 0) {
                chain[i - 1]->add(chain.back().get(), static_cast<int>(i % 2), 0);
            }
        }
        auto leaf = makeSprite(scene);
        chain.back()->add(leaf.get(), 20, 20);
        auto gui = scene.makeGui();
        gui->setTop(chain.front().get());
        double seconds = secondsSince(start);

        if (phase == Phase::kFrame) {
            seconds = timeFrame(*gui);
        }

        start = BenchClock::now();
        gui.reset();
        leaf.reset();
        while (!chain.empty()) {
            chain.pop_back();
        }
        if (phase == Phase::kTeardown) {
            seconds = secondsSince(start);
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    reportPerItem(state, total, static_cast<double>(n));
}

// The scheduler's clock: moved by the benchmarks, 40 ms a frame.
Uint32 gTicks = 1000;

Uint32 benchTicks() {
    return gTicks;
}

// Allocations made by the interpreter.
long gLuaAllocations = 0;

void* countingAlloc(void*, void* block, size_t, size_t size) {
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    if (block == nullptr) {
        ++gLuaAllocations;
    }
    return std::realloc(block, size);
}

// An interpreter with the scheduler's functions and a scheduler on the benchmark clock.
class SchedulerScene {
  public:
    SchedulerScene() : mL(lua_newstate(countingAlloc, nullptr)) {
        luaL_openlibs(mL);
        mScheduler.setInterpreter(mL);
        mScheduler.setClock(benchTicks);
        GuardedFunctions::registerGlobals(mL, SchedulerFunctions::kFunctions);
    }
    ~SchedulerScene() {
        mScheduler.setInterpreter(nullptr);
        lua_close(mL);
    }
    SchedulerScene(const SchedulerScene&) = delete;
    SchedulerScene& operator=(const SchedulerScene&) = delete;

    bool run(const std::string& code) { return luaL_dostring(mL, code.c_str()) == 0; }

    lua_State* mL;
    ScriptScheduler mScheduler;
};

std::vector<std::string> timerNames(std::size_t n) {
    std::vector<std::string> names;
    names.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        names.push_back("timer" + std::to_string(i));
    }
    return names;
}

void timerRegister(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::vector<std::string> names = timerNames(n);
    double total = 0;
    for (auto _ : state) {
        auto scheduler = std::make_unique<ScriptScheduler>();
        scheduler->setClock(benchTicks);
        auto start = BenchClock::now();
        for (const std::string& name : names) {
            scheduler->setTimer(name, 1000000);
        }
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        total += seconds;
        if (scheduler->timerCount() != n) {
            state.SkipWithError("timers were not set");
        }
    }
    reportPerItem(state, total, static_cast<double>(n));
}

void idleTick(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    SchedulerScene scene;
    const bool ready = scene.run("for i = 1, " + std::to_string(n) +
                                 " do\n"
                                 "  coroutine.wrap(function() lua_sleep(1000000000) end)()\n"
                                 "  lua_set_timer('timer' .. i, 1000000000)\n"
                                 "end");
    if (!ready || scene.mScheduler.sleeperCount() != static_cast<std::size_t>(n) ||
        scene.mScheduler.timerCount() != static_cast<std::size_t>(n)) {
        state.SkipWithError("records were not set up");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        gTicks += 40;
        auto start = BenchClock::now();
        scene.mScheduler.tick();
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    reportPerItem(state, total, 2.0 * n);
}

void timerCall(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    SchedulerScene scene;
    const bool ready = scene.run(
        "calls = 0\n"
        "local function f() calls = calls + 1 end\n"
        "for i = 1, " +
        std::to_string(n) +
        " do\n"
        "  _G['timer' .. i] = f\n"
        "  lua_set_timer('timer' .. i, 0)\n"
        "end");
    if (!ready) {
        state.SkipWithError("timers were not set up");
        return;
    }
    gTicks += 40;
    scene.mScheduler.tick();  // the first calls may grow the interpreter's stacks
    double total = 0;
    long allocations = 0;
    for (auto _ : state) {
        gTicks += 40;
        const long before = gLuaAllocations + AllocationCounter::count();
        auto start = BenchClock::now();
        scene.mScheduler.tick();
        const double seconds = secondsSince(start);
        allocations += gLuaAllocations + AllocationCounter::count() - before;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    reportPerItem(state, total, n);
    state.counters["allocs_per_call"] = benchmark::Counter(static_cast<double>(allocations) / n,
                                                           benchmark::Counter::kAvgIterations);
}

void sleeperWake(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    SchedulerScene scene;
    const bool ready = scene.run("for i = 1, " + std::to_string(n) +
                                 " do\n"
                                 "  coroutine.wrap(function() while true do lua_sleep(0) end "
                                 "end)()\n"
                                 "end");
    if (!ready || scene.mScheduler.sleeperCount() != static_cast<std::size_t>(n)) {
        state.SkipWithError("sleepers were not set up");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        gTicks += 40;
        auto start = BenchClock::now();
        scene.mScheduler.tick();
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    reportPerItem(state, total, n);
}

void buildSprites(benchmark::State& state) {
    flatGrowth(state, Phase::kBuild, true);
}
void frameSprites(benchmark::State& state) {
    flatGrowth(state, Phase::kFrame, true);
}
void teardownSprites(benchmark::State& state) {
    flatGrowth(state, Phase::kTeardown, true);
}
void buildWidgets(benchmark::State& state) {
    flatGrowth(state, Phase::kBuild, false);
}
void frameWidgets(benchmark::State& state) {
    flatGrowth(state, Phase::kFrame, false);
}
void teardownWidgets(benchmark::State& state) {
    flatGrowth(state, Phase::kTeardown, false);
}
void nestedBuild(benchmark::State& state) {
    nestedGrowth(state, Phase::kBuild);
}
void nestedFrame(benchmark::State& state) {
    nestedGrowth(state, Phase::kFrame);
}
void nestedTeardown(benchmark::State& state) {
    nestedGrowth(state, Phase::kTeardown);
}

void widgetSizes(benchmark::internal::Benchmark* b) {
    b->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime();
}
void nestedSizes(benchmark::internal::Benchmark* b) {
    b->Arg(10)->Arg(100)->Arg(800)->Arg(1000)->Arg(8000)->UseManualTime();
}
void recordSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime();
}

}  // namespace

BENCHMARK(buildSprites)->Name("Growth/BuildSprites")->Apply(widgetSizes);
BENCHMARK(frameSprites)->Name("Growth/FrameSprites")->Apply(widgetSizes);
BENCHMARK(teardownSprites)->Name("Growth/TeardownSprites")->Apply(widgetSizes);
BENCHMARK(buildWidgets)->Name("Growth/BuildWidgets")->Apply(widgetSizes);
BENCHMARK(frameWidgets)->Name("Growth/FrameWidgets")->Apply(widgetSizes);
BENCHMARK(teardownWidgets)->Name("Growth/TeardownWidgets")->Apply(widgetSizes);
BENCHMARK(nestedBuild)->Name("Growth/NestedBuild")->Apply(nestedSizes);
BENCHMARK(nestedFrame)->Name("Growth/NestedFrame")->Apply(nestedSizes);
BENCHMARK(nestedTeardown)->Name("Growth/NestedTeardown")->Apply(nestedSizes);
BENCHMARK(timerRegister)->Name("Growth/TimerRegister")->Apply(recordSizes);
BENCHMARK(idleTick)->Name("Growth/IdleTick")->Apply(recordSizes);
BENCHMARK(timerCall)->Name("Growth/TimerCall")->Apply(recordSizes);
BENCHMARK(sleeperWake)->Name("Growth/SleeperWake")->Apply(recordSizes);
