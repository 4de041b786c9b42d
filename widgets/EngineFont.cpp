#include "widgets/EngineFont.h"

int EngineFont::typeOf(const gcn::Font* font) {
    const auto* engineFont = dynamic_cast<const EngineFont*>(font);
    return engineFont != nullptr ? engineFont->getFontType() : kGenericFont;
}

void EngineFont::drawColored(gcn::Font* font, gcn::Graphics* graphics, const std::string& text,
                             int x, int y, const gcn::Color& color) {
    if (auto* engineFont = dynamic_cast<EngineFont*>(font)) {
        engineFont->drawString(graphics, text, x, y, color);
    } else if (font != nullptr) {
        font->drawString(graphics, text, x, y);
    }
}
