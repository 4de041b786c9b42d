/*
 * A label that fills its rectangle unless the background is pure white, and renders its caption
 * through slot 0 of a CaptionCache. It fires its action when a left press and its release both
 * happen on it.
 */
#include "widgets/Label.h"

#include <guichan/font.hpp>
#include <guichan/mouseevent.hpp>

// This constructor registers no mouse listener; the default one adds it.
Label::Label(WithoutInput) {
    gcn::Label::setAlignment(gcn::Graphics::LEFT);
}

Label::Label() : Label(WithoutInput{}) {
    addMouseListener(static_cast<gcn::MouseListener*>(this));
}

void Label::setCaption(const std::string& caption) {
    gcn::Label::setCaption(caption);
    mCaptions.invalidate();
}

// Every value is kept for the caption cache, but only 0 to 2 are handed to the library.
void Label::setAlignment(int alignment) {
    mCaptionAlignment = alignment;
    if (alignment >= gcn::Graphics::LEFT && alignment <= gcn::Graphics::RIGHT) {
        gcn::Label::setAlignment(static_cast<gcn::Graphics::Alignment>(alignment));
    }
}

// Each component is masked: 256 becomes 0 and 300 becomes 44. Because nothing is invalidated, a
// cached TrueType caption keeps its old colour.
void Label::setCaptionColor(int r, int g, int b) {
    mCaptionColor = gcn::Color(r & 0xFF, g & 0xFF, b & 0xFF, 255);
}

void Label::draw(gcn::Graphics* graphics) {
    const gcn::Color& background = getBackgroundColor();
    // Pure opaque white counts as "no background".
    if (!(background == gcn::Color(255, 255, 255, 255))) {
        graphics->setColor(background);
        graphics->fillRectangle(gcn::Rectangle(0, 0, getWidth(), getHeight()));
    }
    gcn::Font* font = getFont();
    graphics->setFont(font);
    // Vertical centring example: height 30 and font height 12 give y = 15 - 6 = 9.
    const int y = getHeight() / 2 - font->getHeight() / 2;
    mCaptions.render(graphics, getWidth(), getHeight(), 0, getCaption(), 0, y, mCaptionAlignment,
                     mCaptionColor);
}

void Label::mouseEntered(gcn::MouseEvent&) {
    mHasMouse = true;
}

void Label::mouseExited(gcn::MouseEvent&) {
    mHasMouse = false;
}

void Label::mousePressed(gcn::MouseEvent& event) {
    if (event.getButton() != gcn::MouseEvent::LEFT) {
        return;
    }
    mHasMouse = true;
    mPressed = true;
    event.consume();
}

void Label::mouseReleased(gcn::MouseEvent& event) {
    if (event.getButton() != gcn::MouseEvent::LEFT) {
        return;
    }
    event.consume();
    // Pressing, dragging out and releasing outside gives no action, since mouseExited cleared
    // mHasMouse.
    const bool fire = mPressed && mHasMouse;
    mPressed = false;
    if (fire) {
        distributeActionEvent();  // last: a script may let the label go
    }
}

void Label::mouseDragged(gcn::MouseEvent& event) {
    event.consume();
}
