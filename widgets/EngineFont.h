#pragma once

#include <guichan/color.hpp>
#include <guichan/font.hpp>
#include <guichan/graphics.hpp>

#include <string>

// The engine's additions to the GUI library's font interface: drawing in a given colour and
// telling which kind of font it is. The engine's fonts (ImageFont, TrueType_Font) derive from
// a library font and from this class; any other library font counts as a generic font, which
// draws in its own colour.
class EngineFont {
  public:
    enum FontType {
        kGenericFont = 0,
        kImageFont = 1,
        kTrueTypeFont = 2,
    };

    EngineFont() = default;
    EngineFont(const EngineFont&) = delete;
    EngineFont& operator=(const EngineFont&) = delete;
    virtual ~EngineFont() = default;

    // Draws text with its top-left corner at (x, y) in the widget being drawn, in colour
    // (red, green and blue; the alpha component is ignored).
    virtual void drawString(gcn::Graphics* graphics, const std::string& text, int x, int y,
                            const gcn::Color& color) = 0;
    virtual int getFontType() const = 0;

    // The type of any library font: kGenericFont for a font without the engine's additions
    // (and for none).
    static int typeOf(const gcn::Font* font);
    // Draws in colour through the font's coloured drawString; a generic font draws in its own
    // colour.
    static void drawColored(gcn::Font* font, gcn::Graphics* graphics, const std::string& text,
                            int x, int y, const gcn::Color& color);
    // Called by a font that is being deleted: every widget drawing with it falls back to the
    // global font (and the global font, if it was this one, to the library's default), so a
    // script that drops a font still in use loses the look, not the program.
    static void releaseFromWidgets(const gcn::Font* font);
};
