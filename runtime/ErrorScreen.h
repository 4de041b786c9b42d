#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// The screen a run ends on when a script error ends it (the fatal path, a failed start-up):
// the message and its traceback drawn on the video surface with the engine's own 8 x 8 font
// (SDL_gfx's), wrapped to the screen's width, scrolled by dragging the stylus (or with the
// arrow keys), and, in a window, kept until a tap or a key. It never runs script code and
// needs nothing but the video surface.
class ErrorScreen {
  public:
    static constexpr int kGlyph = 8;
    static constexpr int kMargin = 4;
    static constexpr Uint32 kBackground = 0x200000;     // 0xRRGGBB
    static constexpr Uint32 kTitleColour = 0xFFD040FF;  // SDL_gfx's 0xRRGGBBAA
    static constexpr Uint32 kTextColour = 0xFFFFFFFF;
    static constexpr Uint32 kHintColour = 0xA0A0A0FF;
    static constexpr const char* kTitle = "Script error";
    static constexpr const char* kHint = "Tap or press a key to quit";

    // Whether show waits for the player (a real window, no frame limit) or only draws (headless
    // and --frames runs, which end at once).
    static void setWaits(bool waits) { sWaits = waits; }

    // Draws the text on the current video surface, if there is one, and waits as set above.
    static void show(const char* text);

    // The text cut into lines of at most columns characters (tabs as two spaces; a line too long
    // for the screen goes on in the next, cut at a space where there is one).
    static std::vector<std::string> wrap(const std::string& text, int columns);
    // Draws the screen: title, the lines from line first on, the hint at the bottom.
    static void draw(SDL_Surface* screen, const std::vector<std::string>& lines, int first);

  private:
    static int visibleLines(const SDL_Surface* screen);
    static void waitForPlayer(SDL_Surface* screen, const std::vector<std::string>& lines);

    static inline bool sWaits = false;
};
