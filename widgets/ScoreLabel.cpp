/*
 * Draws the score as rolling cells cut from one strip picture. The constructor loads the strip and
 * derives the cell size from its height and the character set. For each slot, setScore records the
 * offset a roll starts from, the offset it ends at and the tick it began. draw asks offsetAt for
 * each slot's current offset and blits one cell of the strip straight onto the screen surface at
 * the widget's top offset.
 */
#include "widgets/ScoreLabel.h"

#include <algorithm>
#include <cstring>

#include "platform/EngineClock.h"
#include "sprites/SpriteDef.h"
#include "sprites/SpriteInstance.h"
#include "sprites/SpritePicture.h"
#include "widgets/ScreenGraphics.h"

ScoreLabel::ScoreLabel() : Label(WithoutInput{}) {}

ScoreLabel::ScoreLabel(SpriteManager* manager, const char* first, const char* third,
                       const char* strip, const std::string& characters)
    : ScoreLabel() {
    // Without a manager or strip the cell sizes stay 0 and draw shows nothing.
    if (manager == nullptr || strip == nullptr) {
        return;
    }
    if (first != nullptr) {
        mFirst.setSpriteFromSheet(manager, first);
    }
    if (third != nullptr) {
        mThird.setSpriteFromSheet(manager, third);
    }
    mStrip.setSpriteFromSheet(manager, strip);
    const std::size_t end = std::min(characters.find('\0'), kCharacterSetSize - 1);
    mCharacters = characters.substr(0, end);
    int32_t width = 0;
    int32_t height = 0;
    if (mStrip.sprite() != nullptr) {
        mStrip.sprite()->getSize(width, height);
    }
    mStripHeight = std::max(height, 0);
    mCellWidth = std::max(width, 0);
    // Example: a strip 440 high with the set "0123456789" gives 440 / 11 = 40, the extra cell
    // repeating the first.
    mCellHeight = static_cast<int32_t>(static_cast<uint32_t>(mStripHeight) /
                                       static_cast<uint32_t>(mCharacters.size() + 1));
}

void ScoreLabel::setScore(const std::string& text) {
    const Uint32 now = EngineClock::now();
    for (int i = 0; i < kSlotCount; ++i) {
        Slot& slot = mSlots[i];
        if (static_cast<std::size_t>(i) >= text.size()) {
            slot.mCharacter = 0;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == slot.mCharacter) {
            continue;
        }
        // The new roll starts from the old target, not from where an unfinished roll is drawn at
        // this moment.
        slot.mStartOffset = slot.mTargetOffset;
        const std::size_t index =
            c == 0 ? std::string::npos : mCharacters.find(static_cast<char>(c));
        // With cells 40 high, '7' gives index 7 and offset 280; a character outside the set gives
        // -1.
        slot.mTargetOffset =
            index == std::string::npos ? -1 : static_cast<int32_t>(index) * mCellHeight;
        slot.mCharacter = c;
        slot.mStartTick = now;
    }
}

int32_t ScoreLabel::offsetAt(int i, Uint32 now) const {
    const Slot& slot = mSlots[i];
    const int32_t start = slot.mStartOffset;
    const int32_t target = slot.mTargetOffset;
    // Unsigned subtraction keeps elapsed right across a wrap of the tick counter.
    const Uint32 elapsed = now - slot.mStartTick;
    if (start == target || elapsed > kRollMs) {
        return target;
    }
    // 0.00125 is 1/800, so progress runs from 0 to 1 over kRollMs; from 0 to 280, 400 ms in gives
    // 140.
    const float progress = static_cast<float>(elapsed) * 0.00125f;
    if (start < target) {
        return static_cast<int32_t>(progress * static_cast<float>(target - start) +
                                    static_cast<float>(start));
    }
    // Forward past the strip's last cell, which shows the same picture as offset 0.
    const int64_t last = static_cast<int64_t>(mStripHeight) - mCellHeight;
    const auto v = static_cast<int64_t>(static_cast<float>(last + target - start) * progress +
                                        static_cast<float>(start));
    return static_cast<int32_t>(v > last ? v - last : v);
}

void ScoreLabel::draw(gcn::Graphics* graphics) {
    SpriteInstance* sprite = mStrip.sprite();
    const SpriteDef* def = sprite != nullptr ? sprite->currentDef() : nullptr;
    SDL_Surface* picture =
        def != nullptr && def->picture() != nullptr ? def->picture()->surface() : nullptr;
    auto* screen = dynamic_cast<ScreenGraphics*>(graphics);
    if (picture == nullptr || screen == nullptr || screen->getTarget() == nullptr ||
        mCellWidth <= 0 || mCellHeight <= 0) {
        return;
    }
    const Uint32 now = EngineClock::now();
    int originX = 0;
    int originY = 0;
    // While the GUI draws this widget the top offset is its screen position.
    screen->GetTopOffset(originX, originY);
    for (int i = 0; i < kSlotCount && mSlots[i].mCharacter != 0; ++i) {
        const int64_t offset = offsetAt(i, now);
        // Slot i sits i cells to the right; with 24-wide cells slot 3 starts 72 to the right of
        // the origin.
        const int64_t x = originX + static_cast<int64_t>(i) * mCellWidth;
        // SDL's rectangles are 16-bit; the blit clips to both surfaces.
        if (offset < INT16_MIN || offset > INT16_MAX || x < INT16_MIN || x > INT16_MAX ||
            originY < INT16_MIN || originY > INT16_MAX || mCellWidth > UINT16_MAX ||
            mCellHeight > UINT16_MAX) {
            continue;
        }
        SDL_Rect from{0, static_cast<Sint16>(offset), static_cast<Uint16>(mCellWidth),
                      static_cast<Uint16>(mCellHeight)};
        SDL_Rect to{static_cast<Sint16>(x), static_cast<Sint16>(originY), 0, 0};
        SDL_BlitSurface(picture, &from, screen->getTarget(), &to);
    }
}

// The motion calls are ignored, so the label keeps its position.
void ScoreLabel::moveTo(int, int, int, bool) {}

void ScoreLabel::moveFrom(int, int, int, bool) {}
