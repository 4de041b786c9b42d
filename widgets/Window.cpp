/*
 * Draws the window as its sprite beneath its children, takes its size from that sprite, and moves
 * it during a drag that the press started.
 */
#include "widgets/Window.h"

#include <guichan/mouseevent.hpp>

#include <cstdint>

#include "sprites/SpriteInstance.h"

Window::Window() = default;

Window::Window(SpriteManager* manager, const char* name) {
    setSpriteFromSheet(manager, name);
    setFrameSize(0);
    if (mSprite != nullptr) {
        int32_t width = 0;
        int32_t height = 0;
        mSprite->getSize(width, height);
        setSize(width, height);
    }
}

void Window::draw(gcn::Graphics* graphics) {
    spriteLogic();
    drawAt(graphics, 0, 0);
    drawChildren(graphics);
}

void Window::mouseDragged(gcn::MouseEvent& event) {
    if (event.isConsumed() || event.getSource() != this) {
        return;
    }
    // The press decided whether this is a drag: within the title bar height from the top.
    if (isMovable() && mMoved) {
        // Event coordinates are relative to the window, so this keeps the grab point under the
        // cursor: grabbed at x 10 with the cursor now at x 15, the window moves 5 right.
        setPosition(event.getX() - mDragOffsetX + getX(), event.getY() - mDragOffsetY + getY());
    }
    event.consume();
}
