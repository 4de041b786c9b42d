#pragma once

#include <SDL.h>
#include <SDL_ttf.h>
#include <guichan/font.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ScriptLink.h"
#include "widgets/EngineFont.h"

// A TrueType font rendered by SDL_ttf. Text is UTF-8, decoded to 16-bit characters and
// measured and rendered with SDL_ttf's 16-bit functions in its solid mode (no anti-aliasing).
// Drawing renders afresh at every call; widgets that draw the same text every frame keep it
// in a CaptionCache. A font that is not open measures every text as 0 x 0 and draws nothing.
class TrueType_Font : public gcn::Font, public EngineFont, public ScriptLink {
  public:
    // Point sizes outside this range are refused by load: smaller ones make no usable font and
    // larger ones could not render any text (and overflow SDL_ttf's size arithmetic).
    static constexpr int32_t kMinPointSize = 1;
    static constexpr int32_t kMaxPointSize = 10000;

    TrueType_Font() = default;
    ~TrueType_Font() override;

    // Opens the font file at path (used exactly as given) at the point size, closing the open
    // font first; returns whether a font is open (a font that does not open, or a point size
    // out of range, is warned of). A null path returns false and leaves an open font open.
    // Initialises SDL_ttf when nobody has.
    bool load(const char* path, int32_t pointSize);
    // As load, then, when a font is open, sets its style (as setStyle).
    bool load(const char* path, int32_t pointSize, int32_t style);
    // As load, then sets the text colour (each component cut to its low 8 bits), whether or
    // not the font opened.
    bool load(const char* path, int32_t pointSize, int32_t red, int32_t green, int32_t blue);
    // Closes the font.
    void close();
    // When a font is open: its style, a sum of TTF_STYLE_NORMAL (0), TTF_STYLE_BOLD (1),
    // TTF_STYLE_ITALIC (2) and TTF_STYLE_UNDERLINE (4).
    void setStyle(int32_t style);

    // Library font interface.
    int getWidth(const std::string& text) const override;
    int getHeight() const override;
    // Draws in the text colour (black at first).
    void drawString(gcn::Graphics* graphics, const std::string& text, int x, int y) override;
    // Engine additions: draws in the given colour at (x, y) in the widget being drawn (the
    // graphics' innermost clip offset; nothing unless graphics is a ScreenGraphics).
    void drawString(gcn::Graphics* graphics, const std::string& text, int x, int y,
                    const gcn::Color& color) override;
    int getFontType() const override { return kTrueTypeFont; }

    bool isOpen() const { return mTtfFont != nullptr; }
    TTF_Font* ttfFont() const { return mTtfFont; }
    const SDL_Color& textColor() const { return mTextColor; }

    // The UTF-8 text as zero-terminated 16-bit characters for SDL_ttf. Malformed bytes read as
    // U+FFFD one by one, as do characters beyond 16 bits (one each) and U+FFFE, which SDL_ttf
    // would take as a byte-order mark; decoding ends at the text's end or a zero byte.
    static std::vector<Uint16> toUnicode(const std::string& text);

  private:
    void openFont(const char* path, int32_t pointSize);

    TTF_Font* mTtfFont = nullptr;
    SDL_Color mTextColor{0, 0, 0, 0};
};
