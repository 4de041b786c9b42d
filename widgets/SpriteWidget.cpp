/*
 * Fills through the library's graphics and its clip area. Then, only on a ScreenGraphics with a
 * target, it clears the SDL surface's clip before drawing the sprite.
 */
#include "widgets/SpriteWidget.h"

#include <guichan/graphics.hpp>

#include "widgets/ScreenGraphics.h"

void SpriteWidget::draw(gcn::Graphics* graphics) {
    spriteLogic();
    if (mOpaque) {
        graphics->setColor(getBaseColor());
        graphics->fillRectangle(gcn::Rectangle(0, 0, getWidth(), getHeight()));
    }
    if (auto* screen = dynamic_cast<ScreenGraphics*>(graphics)) {
        if (screen->getTarget() != nullptr) {
            SDL_SetClipRect(screen->getTarget(), nullptr);
        }
    }
    drawAt(graphics, 0, 0);
}
