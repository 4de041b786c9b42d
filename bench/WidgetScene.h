#pragma once

#include <SDL.h>
#include <guichan.hpp>
#include <guichan/sdl.hpp>

#include <memory>

#include "TempAppDir.h"
#include "sprites/SpriteManager.h"
#include "widgets/ScreenGraphics.h"
#include "widgets/ScreenGui.h"

// A 240 x 320 16-bit screen (the game's mode) on SDL's dummy driver, the GUI drawing onto it
// and a sprite manager with the 16 x 16 sprite "tile" (action "show"), in a temporary
// application directory; the virtual clock runs while it lives.
class WidgetScene {
  public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 320;

    WidgetScene();
    ~WidgetScene();
    WidgetScene(const WidgetScene&) = delete;
    WidgetScene& operator=(const WidgetScene&) = delete;

    // The screen opened and the sprite sheet loaded.
    bool ready() const { return mReady; }

    // Another GUI drawing onto the screen, as the program makes it.
    std::unique_ptr<ScreenGui> makeGui();

    SDL_Surface* mScreen;
    SpriteManager mManager;
    ScreenGraphics mGraphics;
    gcn::SDLInput mInput;
    ScreenGui mGui;

  private:
    bool mReady = false;
    TempAppDir mDir;
};
