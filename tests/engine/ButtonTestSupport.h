#pragma once

#include <SDL.h>
#include <guichan/actionlistener.hpp>
#include <guichan/sdl/sdlimageloader.hpp>

#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "WidgetTestScreen.h"
#include "sprites/SpriteManager.h"

// The looks of the button tests' sprites: one colour per action.
constexpr Uint32 kFocusLook = 0x800000;
constexpr Uint32 kPressLook = 0x008000;
constexpr Uint32 kUnpressLook = 0x000080;
constexpr Uint32 kCheckedLook = 0x808000;
constexpr Uint32 kUncheckedLook = 0x800080;
constexpr Uint32 kIconLook = 0xFFFFFF;
constexpr Uint32 kRingLook = 0x00FFFF;

// Collects the action event ids a widget fires.
class ActionLog : public gcn::ActionListener {
  public:
    void action(const gcn::ActionEvent& event) override;
    std::vector<std::string> mIds;
};

// The button tests' screen with a sprite sheet:
//  "button" 40 x 20 with the one-frame actions focus, press, unpress, checked, unchecked;
//  "radio" 40 x 20 with checked and unchecked only;
//  "blink" 40 x 20 whose "focus" action has two frames (focus look, then press look);
//  "icon" 20 x 20 and "ring" 10 x 10, each with the action "focus".
class ButtonTestScreen : public WidgetTestScreen {
  public:
    ButtonTestScreen();
    ~ButtonTestScreen();

    // Whether the screen pixel at (x, y) has the colour.
    bool colourAt(int x, int y, Uint32 rgb) { return isColour(mScreen, x, y, rgb); }
    // The number of pixels of that colour in the rectangle.
    int countColour(int x, int y, int width, int height, Uint32 rgb) {
        return ::countColour(mScreen, x, y, width, height, rgb);
    }

    TempAppDir mDir;
    SpriteManager mManager;
    gcn::SDLImageLoader mLoader;
};
