#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>

#include "widgets/Label.h"
#include "widgets/SpriteHolder.h"

class SpriteManager;

// The script class "ScoreLabel": up to 20 characters cut from a sprite strip, each rolling
// forward through the strip to its new cell in 800 ms when it changes. The strip holds one
// cell per character of the character set, from the top, and one more cell that repeats the
// first, so a roll past the last cell wraps round to the top. The label's caption, font,
// alignment, colour and size play no part in the drawing; it does not react to the stylus and
// does not move (its logic does nothing and the motion calls are ignored).
class ScoreLabel : public Label {
  public:
    static constexpr int kSlotCount = 20;
    static constexpr std::size_t kCharacterSetSize = 256;
    static constexpr Uint32 kRollMs = 800;

    struct Slot {
        unsigned char mCharacter = 0;  // 0: unused
        int32_t mTargetOffset = 0;
        int32_t mStartOffset = 0;
        Uint32 mStartTick = 0;
    };

    // An empty score label: it draws nothing.
    ScoreLabel();
    // The strip sprite of the manager (first and third sprites too, when named; they are not
    // drawn) and the character set (at most 255 bytes, up to a zero byte). The cell height is
    // the strip's height / (number of characters + 1), the cell width the strip's width.
    ScoreLabel(SpriteManager* manager, const char* first, const char* third, const char* strip,
               const std::string& characters);

    // Starts the rolls of the characters that changed; slots beyond the text become unused.
    // A character outside the set rolls to offset -1 (a cut-off cell).
    void setScore(const std::string& text);

    void draw(gcn::Graphics* graphics) override;
    void logic() override {}
    void moveTo(int x, int y, int duration, bool hide) override;
    void moveFrom(int x, int y, int duration, bool hide) override;

    // The strip offset slot i shows at tick now (its target offset once the roll is over).
    int32_t offsetAt(int slot, Uint32 now) const;

    const Slot& slot(int i) const { return mSlots[i]; }
    int32_t cellWidth() const { return mCellWidth; }
    int32_t cellHeight() const { return mCellHeight; }
    const std::string& characters() const { return mCharacters; }
    SpriteHolder& strip() { return mStrip; }

  private:
    int32_t mCellHeight = 0;
    int32_t mCellWidth = 0;
    int32_t mStripHeight = 0;
    std::array<Slot, kSlotCount> mSlots{};
    std::string mCharacters;
    SpriteHolder mFirst;
    SpriteHolder mStrip;
    SpriteHolder mThird;
};
