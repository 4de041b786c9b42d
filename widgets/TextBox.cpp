/*
 * Splits the text into rows at the two-character separator and draws each row. Cached rows and all
 * rows of a non-TrueType font go through the caption cache. TrueType rows past the slots are drawn
 * directly while they lie within the box. A focused, editable box also draws its caret.
 */
#include "widgets/TextBox.h"

#include <guichan/font.hpp>

#include "widgets/EngineFont.h"
#include "widgets/ScreenGraphics.h"

TextBox::TextBox() {
    setOpaque(false);
}

void TextBox::setText(const std::string& text) {
    // The split always yields at least one row (an empty text gives one empty row), so caret row 0
    // is always a real row.
    mCaretColumn = 0;
    mCaretRow = 0;
    mTextRows.clear();
    static const std::string kSeparator = "\\n";
    std::string::size_type from = 0;
    for (;;) {
        const std::string::size_type at = text.find(kSeparator, from);
        if (at == std::string::npos) {
            mTextRows.push_back(text.substr(from));
            break;
        }
        mTextRows.push_back(text.substr(from, at - from));
        // The text a\nb (a literal backslash then n) gives rows "a" and "b"; a trailing separator
        // adds a final empty row.
        from = at + kSeparator.size();
    }
    mCaptions.invalidate();
}

void TextBox::setCaptionColor(int r, int g, int b) {
    // A component of 300 keeps 300 & 0xFF = 44; alpha is fixed at 255.
    mCaptionColor = gcn::Color(r & 0xFF, g & 0xFF, b & 0xFF, 255);
}

void TextBox::draw(gcn::Graphics* graphics) {
    if (mOpaque) {
        graphics->setColor(getBackgroundColor());
        graphics->fillRectangle(gcn::Rectangle(0, 0, getWidth(), getHeight()));
    }
    gcn::Font* font = getFont();
    const int rowHeight = font->getHeight();
    if (isFocused() && isEditable() && mCaretRow >= 0 &&
        static_cast<std::size_t>(mCaretRow) < mTextRows.size()) {
        const std::string& row = mTextRows[mCaretRow];
        // The caret's x is the width of the row's text before the caret column.
        const int x = font->getWidth(row.substr(0, static_cast<std::size_t>(mCaretColumn)));
        drawCaret(graphics, x, rowHeight * mCaretRow);
    }
    graphics->setColor(getForegroundColor());
    graphics->setFont(font);
    auto* screen = dynamic_cast<ScreenGraphics*>(graphics);
    const bool trueType = EngineFont::typeOf(font) == EngineFont::kTrueTypeFont;
    for (std::size_t i = 0; i < mTextRows.size(); ++i) {
        const int64_t y = static_cast<int64_t>(i) * rowHeight;
        // Rows within the slots never stop the loop. A later row stops it once it starts at or
        // below the box's bottom, or when a row height of 0 or less would stack every row at the
        // top.
        if (i >= CaptionCache::kSlotCount && (rowHeight <= 0 || y >= getHeight())) {
            break;  // below the box: nothing of it or the rows after it shows
        }
        // A non-TrueType font sends every row to the cache whatever its index. TrueType rows past
        // the slots are drawn only on a ScreenGraphics, and otherwise not at all.
        if (i < CaptionCache::kSlotCount || !trueType) {
            mCaptions.render(graphics, getWidth(), getHeight(), static_cast<int>(i), mTextRows[i],
                             1, static_cast<int>(y), mCaptionAlignment, mCaptionColor);
        } else if (screen != nullptr) {
            // No slot: rendered afresh, and only where it can be seen.
            screen->drawTextRect(mTextRows[i], 1, static_cast<int>(y), getWidth(), getHeight(),
                                 mCaptionAlignment, mCaptionColor);
        }
    }
}
