#include "widgets/SpriteProcess.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "widgets/ScreenGraphics.h"

SpriteProcess::SpriteProcess() = default;

SpriteProcess::SpriteProcess(SpriteManager* manager, const char* name) {
    setSpriteFromSheet(manager, name);
}

void SpriteProcess::setType(const char* type) {
    if (type != nullptr) {
        mVertical = type[0] == 'v';
    }
}

float SpriteProcess::fraction() const {
    // In 64 bits: values far outside the range must not overflow the differences.
    const int64_t span = static_cast<int64_t>(mMax) - mMin;
    const int64_t part = static_cast<int64_t>(mValue) - mMin;
    if (span == 0) {
        return part >= 0 ? 1.0f : 0.0f;
    }
    const float f = static_cast<float>(part) / static_cast<float>(span);
    return std::clamp(f, 0.0f, 1.0f);
}

void SpriteProcess::draw(gcn::Graphics* graphics) {
    spriteLogic();
    if (mMax == kUnset || mMin == kUnset || mValue == kUnset) {
        return;
    }
    auto* screen = dynamic_cast<ScreenGraphics*>(graphics);
    if (screen == nullptr || screen->getTarget() == nullptr) {
        return;
    }
    const float f = fraction();
    int originX = 0;
    int originY = 0;
    screen->GetTopOffset(originX, originY);
    const int64_t width = std::max(getWidth(), 0);
    const int64_t height = std::max(getHeight(), 0);
    int64_t left = originX;
    int64_t top = originY;
    int64_t right = originX + width;
    if (mVertical) {
        top += static_cast<int64_t>((1.0f - f) * static_cast<float>(height));
    } else {
        right = left + static_cast<int64_t>(static_cast<float>(width) * f);
    }
    // The rectangle keeps the widget's height, so below a vertical fill it reaches past the
    // widget's bottom edge (a sprite taller than the widget shows there).
    const int64_t bottom = top + height;
    // The clip rectangle replaces the GUI's clip area; it is cut to the screen here, so that
    // it fits SDL's 16-bit rectangle.
    SDL_Surface* target = screen->getTarget();
    left = std::clamp<int64_t>(left, 0, target->w);
    right = std::clamp<int64_t>(right, 0, target->w);
    top = std::clamp<int64_t>(top, 0, target->h);
    const int64_t clippedBottom = std::clamp<int64_t>(bottom, 0, target->h);
    if (right <= left || clippedBottom <= top) {
        SDL_SetClipRect(target, nullptr);
        return;
    }
    SDL_Rect clip{static_cast<Sint16>(left), static_cast<Sint16>(top),
                  static_cast<Uint16>(right - left), static_cast<Uint16>(clippedBottom - top)};
    SDL_SetClipRect(target, &clip);
    drawAt(graphics, 0, 0);
    SDL_SetClipRect(target, nullptr);
}
