// Widget costs on a 240 x 320 16-bit screen (the game's mode) on SDL's dummy driver:
//   WidgetFrame: one frame of GUI logic and drawing for a screen of 100 widgets (nested
//     containers, opaque containers, sprite containers, a quarter of the widgets gliding)
//     against one full-screen blit of a 240 x 320 16-bit surface.
//   WidgetMotionIdle / WidgetMotionGlide: the motion update of an idle widget and of a gliding
//     one, with the allocations per update counted by AllocationCounter ("allocs" must read 0;
//     WidgetFrame/subject reports its allocations per frame too).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <guichan.hpp>
#include <guichan/sdl.hpp>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "WidgetScene.h"
#include "platform/EngineClock.h"
#include "widgets/Container.h"
#include "widgets/SpriteContain.h"

namespace {

constexpr int kWidth = WidgetScene::kWidth;
constexpr int kHeight = WidgetScene::kHeight;

// 100 widgets under a full-screen opaque top: 4 groups (2 opaque), each with 4 panels
// (alternately opaque) of 5 children (4 small opaque containers and 1 sprite container).
// Every fourth widget glides back and forth.
class WidgetScreen {
  public:
    explicit WidgetScreen(WidgetScene& scene) {
        mTop.setDimension(gcn::Rectangle(0, 0, kWidth, kHeight));
        mTop.setOpaque(true);
        mTop.setBaseColor(0, 0, 0);
        for (int g = 0; g < 4; ++g) {
            auto* group = make<Container>();
            group->setDimension(gcn::Rectangle(0, g * 80, kWidth, 80));
            group->setOpaque(g % 2 == 0);
            group->setBaseColor(20 * g, 40, 80);
            mTop.add(group);
            for (int p = 0; p < 4; ++p) {
                auto* panel = make<Container>();
                panel->setDimension(gcn::Rectangle(p * 60, 4, 58, 72));
                panel->setOpaque(p % 2 == 1);
                panel->setBaseColor(60, 20 * p, 120);
                group->add(panel);
                for (int c = 0; c < 5; ++c) {
                    gcn::Widget* child = nullptr;
                    if (c == 4) {
                        auto* sprite = make<SpriteContain>(&scene.mManager, "tile");
                        sprite->playAction("show", -1);
                        child = sprite;
                    } else {
                        auto* box = make<Container>();
                        box->setOpaque(true);
                        box->setBaseColor(200, 40 * c, 40);
                        child = box;
                    }
                    child->setDimension(gcn::Rectangle(4 + (c % 2) * 26, 4 + c * 13, 24, 12));
                    panel->add(child);
                }
            }
        }
        for (std::size_t i = 0; i < mWidgets.size(); i += 4) {
            mGliders.push_back(mWidgets[i].get());
        }
        scene.mGui.setTop(&mTop);
    }

    // Keeps every fourth widget gliding between two points 12 pixels apart.
    void keepGliding() {
        for (ScriptWidgetBase* glider : mGliders) {
            if (!glider->isMoving()) {
                const gcn::Widget& widget = glider->widget();
                glider->moveTo(widget.getX() ^ 12, widget.getY(), 400, false);
            }
        }
    }

    std::size_t count() const { return mWidgets.size(); }
    std::size_t gliders() const { return mGliders.size(); }

  private:
    template <class T, class... Args>
    T* make(Args... args) {
        auto widget = std::make_unique<T>(args...);
        T* raw = widget.get();
        mWidgets.push_back(std::move(widget));
        return raw;
    }

    Container mTop;
    // Declared after the top: the widgets die first, leaving the top's list one by one.
    std::vector<std::unique_ptr<ScriptWidgetBase>> mWidgets;
    std::vector<ScriptWidgetBase*> mGliders;
};

void widgetFrameBlit(benchmark::State& state) {
    WidgetScene scene;
    if (scene.mScreen == nullptr) {
        state.SkipWithError("no screen");
        return;
    }
    SDL_Surface* full = SDL_ConvertSurface(scene.mScreen, scene.mScreen->format, SDL_SWSURFACE);
    SDL_FillRect(full, nullptr, SDL_MapRGB(full->format, 30, 60, 90));
    for (auto _ : state) {
        SDL_BlitSurface(full, nullptr, scene.mScreen, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(full);
}

void widgetFrameGui(benchmark::State& state) {
    WidgetScene scene;
    if (!scene.ready()) {
        state.SkipWithError("no sprite sheet");
        return;
    }
    WidgetScreen screen(scene);
    if (screen.count() != 100) {
        state.SkipWithError("the screen does not hold 100 widgets");
        return;
    }
    long allocations = 0;
    for (auto _ : state) {
        screen.keepGliding();
        const long before = AllocationCounter::count();
        EngineClock::advanceFrame();
        scene.mGui.logic();
        scene.mGui.draw();
        allocations += AllocationCounter::count() - before;
        benchmark::ClobberMemory();
    }
    state.counters["widgets"] = static_cast<double>(screen.count());
    state.counters["gliding"] = static_cast<double>(screen.gliders());
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// The motion update of one widget, idle or gliding; counts allocations per update.
void motionUpdate(benchmark::State& state, bool gliding) {
    EngineClock::useVirtual(true);
    Container widget;
    widget.setDimension(gcn::Rectangle(0, 0, 10, 10));
    long allocations = 0;
    for (auto _ : state) {
        if (gliding && !widget.isMoving()) {
            widget.moveTo(widget.getX() == 0 ? 200 : 0, 0, 4000, false);
        }
        EngineClock::advanceVirtual(1);
        const long before = AllocationCounter::count();
        benchmark::DoNotOptimize(widget.updateMotion());
        allocations += AllocationCounter::count() - before;
    }
    EngineClock::useVirtual(false);
    state.counters["allocs"] = static_cast<double>(allocations);
    if (allocations != 0) {
        state.SkipWithError("the motion update allocated");
    }
}

void widgetMotionIdle(benchmark::State& state) {
    motionUpdate(state, false);
}

void widgetMotionGlide(benchmark::State& state) {
    motionUpdate(state, true);
}

}  // namespace

BENCHMARK(widgetFrameBlit)->Name("WidgetFrame/baseline");
BENCHMARK(widgetFrameGui)->Name("WidgetFrame/subject");
BENCHMARK(widgetMotionIdle)->Name("WidgetMotionIdle");
BENCHMARK(widgetMotionGlide)->Name("WidgetMotionGlide");
