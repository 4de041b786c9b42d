/*
 * Recognises engine fonts with dynamic_cast, falling back to generic behaviour otherwise. A
 * private gcn::Widget subclass reaches the library's protected widget list and global font.
 */
#include "widgets/EngineFont.h"

#include <guichan/defaultfont.hpp>
#include <guichan/widget.hpp>

namespace {

// The library keeps every live widget and the default font in protected statics.
class WidgetRegistry : public gcn::Widget {
  public:
    // The global font is replaced first. After that, getFont on a widget with no font of its own
    // returns the default font, so only widgets that hold this font themselves are reset.
    static void release(const gcn::Font* font) {
        if (mGlobalFont == font) {
            setGlobalFont(&mDefaultFont);
        }
        for (gcn::Widget* widget : mWidgets) {
            if (widget->getFont() == font) {
                widget->setFont(nullptr);
            }
        }
    }
};

}  // namespace

int EngineFont::typeOf(const gcn::Font* font) {
    const auto* engineFont = dynamic_cast<const EngineFont*>(font);
    return engineFont != nullptr ? engineFont->getFontType() : kGenericFont;
}

void EngineFont::drawColored(gcn::Font* font, gcn::Graphics* graphics, const std::string& text,
                             int x, int y, const gcn::Color& color) {
    // Engine fonts receive the colour. Other fonts ignore it, and a null font draws nothing.
    if (auto* engineFont = dynamic_cast<EngineFont*>(font)) {
        engineFont->drawString(graphics, text, x, y, color);
    } else if (font != nullptr) {
        font->drawString(graphics, text, x, y);
    }
}

void EngineFont::releaseFromWidgets(const gcn::Font* font) {
    WidgetRegistry::release(font);
}
