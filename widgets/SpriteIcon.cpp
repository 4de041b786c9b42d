/*
 * Keeps two flags, whether the stylus is over the icon and whether a left press is held, and fires
 * the action on a left release only when both are set. Left presses and releases and every drag
 * are consumed.
 */
#include "widgets/SpriteIcon.h"

#include <guichan/mouseevent.hpp>

SpriteIcon::SpriteIcon(SpriteManager* manager, const char* name) {
    setSprite(manager, name);
    // Without this registration none of the handlers below run; the default constructor never
    // registers.
    addMouseListener(this);
}

void SpriteIcon::setSprite(SpriteManager* manager, const char* name) {
    if (manager != nullptr && name != nullptr) {
        setSpriteFromSheet(manager, name);
    }
}

void SpriteIcon::mouseEntered(gcn::MouseEvent&) {
    mHasMouse = true;
}

void SpriteIcon::mouseExited(gcn::MouseEvent&) {
    mHasMouse = false;
}

void SpriteIcon::mousePressed(gcn::MouseEvent& event) {
    if (event.getButton() == gcn::MouseEvent::LEFT) {
        mHasMouse = true;
        mPressed = true;
        event.consume();
    }
}

void SpriteIcon::mouseReleased(gcn::MouseEvent& event) {
    if (event.getButton() != gcn::MouseEvent::LEFT) {
        return;
    }
    // Decided before the press is cleared: a release after mouseExited cleared mHasMouse fires
    // nothing.
    const bool fire = mPressed && mHasMouse;
    mPressed = false;
    event.consume();
    if (fire) {
        distributeActionEvent();  // last: the action may destroy the icon
    }
}

void SpriteIcon::mouseDragged(gcn::MouseEvent& event) {
    event.consume();
}
