#pragma once

#include <SDL.h>
#include <guichan.hpp>
#include <guichan/sdl.hpp>

#include "widgets/Container.h"

class SpriteManager;
class TempAppDir;
#include "widgets/ScreenGraphics.h"
#include "widgets/ScreenGui.h"

// The widget tests' screen: a 240 x 320 16-bit software screen on SDL's dummy driver, a GUI
// drawing it through the engine's graphics with SDL input, a black opaque top container of
// the screen's size, and the virtual clock (1000 ms at the start).
class WidgetTestScreen {
  public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 320;

    WidgetTestScreen();
    ~WidgetTestScreen();
    WidgetTestScreen(const WidgetTestScreen&) = delete;
    WidgetTestScreen& operator=(const WidgetTestScreen&) = delete;

    // One frame: the clock moves by 40 ms, then the GUI's logic and drawing run.
    void frame();
    void logic() { mGui.logic(); }
    void draw() { mGui.draw(); }
    // Hands a left-button mouse event (motion, press or release) at (x, y) to the GUI's input.
    void mouse(Uint8 type, int x, int y);
    // A left-button tap (press and release) at (x, y), then one frame.
    void tap(int x, int y);

    SDL_Surface* mScreen = nullptr;
    ScreenGraphics mGraphics;
    gcn::SDLInput mInput;
    Container mTop;
    ScreenGui mGui;
};

// Writes a sprite sheet into dir and loads it into manager: "tile", 16 x 16 yellow, and
// "panel", 200 x 120 cyan, each with the one-frame action "show". False when it fails.
bool loadWidgetSprites(const TempAppDir& dir, SpriteManager& manager);
