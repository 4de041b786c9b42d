/*
 * Extends the library's SDL graphics with access to the top clip area's offset, coloured text and
 * whole-surface blits. drawText and drawTextRect work out the text's left end from the font's
 * width and the alignment in 64 bits. They clamp it into int and pass it to
 * EngineFont::drawColored. blitToTarget drops positions that SDL's 16-bit rectangles cannot hold.
 */
#include "widgets/ScreenGraphics.h"

#include <guichan/exception.hpp>
#include <guichan/font.hpp>

#include <cstdint>
#include <limits>

#include "widgets/EngineFont.h"

namespace {

// Text positions are computed wide and brought back into int range: extreme widget
// coordinates must not overflow.
int clampToInt(std::int64_t value) {
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

}  // namespace

void ScreenGraphics::GetTopOffset(int& x, int& y) {
    // An empty stack means no drawing is in progress; the library's exception is thrown before top
    // is read.
    if (mClipStack.empty()) {
        // The library's own text, spelled as the library spells it.
        throw gcn::Exception(
            "Clip stack is empty, perhaps you called a draw funtion outside of _beginDraw() and "
            "_endDraw()?",
            "gcn::SDLGraphics::GetTopOffset", __FILE__, __LINE__);
    }
    const gcn::ClipRectangle& top = mClipStack.top();
    x = top.xOffset;
    y = top.yOffset;
}

void ScreenGraphics::SetTopOffset(int x, int y) {
    // Called only for its check on the empty stack; the returned area is not used.
    getCurrentClipArea();  // raises "The clip area stack is empty." for an empty stack
    gcn::ClipRectangle& top = mClipStack.top();
    top.xOffset = x;
    top.yOffset = y;
}

void ScreenGraphics::drawText(const std::string& text, int x, int y, int alignment,
                              const gcn::Color& color) {
    static const char kFunction[] = "gcn::Graphics::drawText";
    if (mFont == nullptr) {
        throw gcn::Exception("No font set.", kFunction, __FILE__, __LINE__);
    }
    const std::int64_t width = mFont->getWidth(text);
    std::int64_t left = x;
    switch (alignment) {
        case LEFT:
            break;
        case CENTER:
            // x is the centre: x 100 and width 41 give 100 - 20 = 80, the division truncating.
            left = x - width / 2;
            break;
        case RIGHT:
            left = x - width;
            break;
        default:
            throw gcn::Exception("Unknown alignment.", kFunction, __FILE__, __LINE__);
    }
    EngineFont::drawColored(mFont, this, text, clampToInt(left), y, color);
}

void ScreenGraphics::drawTextRect(const std::string& text, int x, int y, int width, int /*height*/,
                                  int alignment, const gcn::Color& color) {
    static const char kFunction[] = "gcn::Graphics::drawTextRect";
    if (mFont == nullptr) {
        throw gcn::Exception("No font set.", kFunction, __FILE__, __LINE__);
    }
    const std::int64_t textWidth = mFont->getWidth(text);
    std::int64_t left = x;
    switch (alignment) {
        case LEFT:
            break;
        case CENTER:
            // Width 100 and text 41 at x 10 give 10 + 29 = 39; a text wider than the box gives a
            // negative term and overhangs both sides.
            left = x + (static_cast<std::int64_t>(width) - textWidth) / 2;
            break;
        case RIGHT:
            // Width 100, text 41 and x 10 give 69; x 2147483000, width 2000 and text 100 give
            // 2147484900, which clampToInt brings down to 2147483647.
            left = x + static_cast<std::int64_t>(width) - textWidth;
            break;
        default:
            throw gcn::Exception("Unknown alignment.", kFunction, __FILE__, __LINE__);
    }
    EngineFont::drawColored(mFont, this, text, clampToInt(left), y, color);
}

void ScreenGraphics::blitToTarget(SDL_Surface* surface, std::int64_t x, std::int64_t y) {
    constexpr std::int64_t kLow = std::numeric_limits<Sint16>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<Sint16>::max();
    if (surface == nullptr || mTarget == nullptr || x < kLow || x > kHigh || y < kLow ||
        y > kHigh) {
        return;
    }
    SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    // A null source rectangle copies the whole surface; SDL reads only x and y of the destination.
    SDL_BlitSurface(surface, nullptr, mTarget, &at);
}
