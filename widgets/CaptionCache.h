#pragma once

#include <SDL.h>
#include <guichan/color.hpp>

#include <array>
#include <string>

namespace gcn {
class Graphics;
}

// The rendered captions of one widget (a button's states, a label's caption, a text box's
// rows): 20 slots, each made on first use and then holding one surface of the widget's size
// with the caption drawn in. With a TrueType font a caption is rendered into its slot once and
// afterwards only blitted, until invalidate (the widget's setCaption / setText) marks every
// slot for rendering again; colour, alignment, offsets, font or size changes alone do not show
// until then. Other fonts (image fonts, the library's) draw straight onto the screen at every
// render.
class CaptionCache {
  public:
    static constexpr int kSlotCount = 20;

    CaptionCache() = default;
    ~CaptionCache();
    CaptionCache(const CaptionCache&) = delete;
    CaptionCache& operator=(const CaptionCache&) = delete;

    // Draws text for a widget of width x height being drawn on graphics (a ScreenGraphics;
    // nothing otherwise), with the graphics' current font, in colour:
    // - a font that is not a TrueType_Font: the coloured drawText anchored at 0, width / 2 or
    //   width for alignment 0, 1 or 2 (nothing for another alignment), at y; x plays no part;
    // - a TrueType_Font (or no font): when the slot (0 to 19; others draw nothing) is new or
    //   invalidated, a transparent width x height surface is made and the text drawn into it
    //   with drawTextRect (x, y, width, height, alignment, colour); then the slot's surface is
    //   blitted at the widget's position. The graphics' exceptions ("No font set.", "Unknown
    //   alignment.") pass through with the graphics restored and the slot still to render.
    void render(gcn::Graphics* graphics, int width, int height, int slot, const std::string& text,
                int x, int y, int alignment, const gcn::Color& color);
    // Frees every made slot's surface and marks it for rendering again.
    void invalidate();

    // Inspection: whether the slot has been made, whether it waits for rendering, and its
    // surface (none when it has not been rendered or the widget's size gives no surface).
    bool made(int slot) const;
    bool dirty(int slot) const;
    SDL_Surface* surface(int slot) const;

  private:
    struct Slot {
        bool made = false;
        bool dirty = false;
        SDL_Surface* surface = nullptr;
    };

    static bool validSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

    std::array<Slot, kSlotCount> mSlots;
};
