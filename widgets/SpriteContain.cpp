/*
 * A container that draws its sprite at its top-left corner beneath its children; the constructor
 * turns the fill off, and setOpaque ignores later requests.
 */
#include "widgets/SpriteContain.h"

SpriteContain::SpriteContain() {
    gcn::Container::setOpaque(false);
}

SpriteContain::SpriteContain(SpriteManager* manager, const char* name) : SpriteContain() {
    setSpriteFromSheet(manager, name);
}

void SpriteContain::draw(gcn::Graphics* graphics) {
    spriteLogic();
    drawAt(graphics, 0, 0);
    drawChildren(graphics);
}

void SpriteContain::setOpaque(bool) {}
