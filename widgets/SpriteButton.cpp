/*
 * Turns GUI events into sprite states: each mouse, key and focus handler runs the base button's
 * handler and then updateButtonState, which picks focus, press or unpress from isPressed and
 * isFocused and plays that state's action only when it differs from mButtonState. The handlers
 * whose base call can run listeners (requestFocus, mouseReleased, keyReleased) hold a LifeGuard
 * and skip the update once the widget is destroyed. draw advances the sprite, draws it at the
 * top-left, then the caption, then the icon where layoutIcon last placed it.
 */
#include "widgets/SpriteButton.h"

#include <guichan/font.hpp>
#include <guichan/graphics.hpp>
#include <guichan/mouseevent.hpp>

#include "sprites/SpriteInstance.h"

namespace {

gcn::Color byteColor(const int32_t rgb[3]) {
    // Each component keeps its low 8 bits, so 300 becomes 44 and -1 becomes 255.
    return gcn::Color(rgb[0] & 0xFF, rgb[1] & 0xFF, rgb[2] & 0xFF);
}

// The sprite's size, 0 x 0 without one.
void spriteSize(const SpriteInstance* sprite, int32_t& width, int32_t& height) {
    width = 0;
    height = 0;
    if (sprite != nullptr) {
        sprite->getSize(width, height);
    }
}

}  // namespace

SpriteButton::SpriteButton() = default;

SpriteButton::SpriteButton(SpriteManager* manager, const char* name) {
    setSprite(manager, name);
    // Called after setSprite, so the button keeps the sprite's size with no frame.
    setFrameSize(0);
}

SpriteButton::~SpriteButton() = default;

void SpriteButton::setSprite(SpriteManager* manager, const char* name) {
    if (manager != nullptr && name != nullptr) {
        setSpriteFromSheet(manager, name);
    }
    int32_t width = 0;
    int32_t height = 0;
    spriteSize(mSprite, width, height);
    // Applied even when no new sprite was set, so the current sprite's size, or 0 x 0 without one,
    // is taken again.
    setSize(width, height);
}

void SpriteButton::playState(int32_t state, const char* action) {
    // Recorded before playing, so an action the sprite lacks is not retried until the state
    // changes.
    mButtonState = state;
    playAction(action, -1);
}

void SpriteButton::updateButtonState() {
    if (mSprite == nullptr) {
        return;
    }
    const bool pressed = isPressed();
    // Pressed outranks focused: a focused, pressed button plays "press".
    if (isFocused() && !pressed) {
        if (mButtonState != kFocusState) {
            playState(kFocusState, "focus");
        }
    } else if (pressed) {
        if (mButtonState != kPressState) {
            playState(kPressState, "press");
        }
    } else if (mButtonState != kUnpressState) {
        playState(kUnpressState, "unpress");
    }
}

void SpriteButton::draw(gcn::Graphics* graphics) {
    // Advancing before drawing lets a play that has just ended signal its event before this frame
    // shows.
    spriteLogic();
    drawAt(graphics, 0, 0);
    drawCaption(graphics);
    // Uses the position from the last layoutIcon; moving the icon or resizing the button does not
    // lay it out again.
    mIconHolder.drawAt(graphics, mIconDrawX, mIconDrawY);
}

void SpriteButton::drawCaption(gcn::Graphics* graphics) {
    if (mCaptionText.empty()) {
        return;
    }
    const gcn::Color background = getBackgroundColor();
    // Opaque white counts as no background, so nothing is filled.
    if (background.r != 255 || background.g != 255 || background.b != 255 || background.a != 255) {
        graphics->setColor(background);
        graphics->fillRectangle(gcn::Rectangle(0, 0, getWidth(), getHeight()));
    }
    gcn::Font* font = getFont();
    graphics->setFont(font);
    int slot = kNormalSlot;
    const gcn::Color* color = &mNormalColor;
    if (isPressed()) {
        slot = kPressSlot;
        color = &mPressColor;
    } else if (isFocused()) {
        slot = kFocusSlot;
        color = &mFocusColor;
    }
    const int fontHeight = font != nullptr ? font->getHeight() : 0;
    // Centres the font's line vertically: a height of 40, an offset of 0 and a font height of 12
    // give y = 20 + 0 - 6 = 14.
    const int y = getHeight() / 2 + mCaptionOffsetY - fontHeight / 2;
    mCaptionCache.render(graphics, getWidth(), getHeight(), slot, mCaptionText, mCaptionOffsetX, y,
                         mCaptionAlignment, *color);
}

void SpriteButton::requestFocus() {
    LifeGuard guard(*this);
    ScriptButton::requestFocus();
    if (guard.alive()) {
        updateButtonState();
    }
}

void SpriteButton::mouseEntered(gcn::MouseEvent& event) {
    ScriptButton::mouseEntered(event);
    updateButtonState();
}

void SpriteButton::mouseExited(gcn::MouseEvent& event) {
    ScriptButton::mouseExited(event);
    updateButtonState();
}

void SpriteButton::mousePressed(gcn::MouseEvent& event) {
    ScriptButton::mousePressed(event);
    updateButtonState();
}

void SpriteButton::mouseReleased(gcn::MouseEvent& event) {
    LifeGuard guard(*this);
    ScriptButton::mouseReleased(event);
    if (guard.alive()) {
        updateButtonState();
    }
}

void SpriteButton::mouseDragged(gcn::MouseEvent& event) {
    // The base button's drag handling is not run; the drag is consumed and the state is
    // re-evaluated.
    event.consume();
    updateButtonState();
}

void SpriteButton::keyPressed(gcn::KeyEvent& event) {
    ScriptButton::keyPressed(event);
    updateButtonState();
}

void SpriteButton::keyReleased(gcn::KeyEvent& event) {
    LifeGuard guard(*this);
    ScriptButton::keyReleased(event);
    if (guard.alive()) {
        updateButtonState();
    }
}

void SpriteButton::focusLost(const gcn::Event& event) {
    ScriptButton::focusLost(event);
    updateButtonState();
}

// Empty: the base's focus-gained handling is not run; requestFocus updates the state after it
// takes focus.
void SpriteButton::focusGained(const gcn::Event&) {}

void SpriteButton::setCaptionText(const std::string& text) {
    mCaptionText = text;
    // Drops the cached renderings so the next drawCaption renders the new text.
    mCaptionCache.invalidate();
}

void SpriteButton::setCaptionColors(const int32_t normal[3], const int32_t focus[3],
                                    const int32_t press[3]) {
    mNormalColor = byteColor(normal);
    mFocusColor = byteColor(focus);
    mPressColor = byteColor(press);
}

void SpriteButton::setIconSprite(SpriteManager* manager, const char* name) {
    if (manager != nullptr && name != nullptr) {
        mIconHolder.setSpriteFromSheet(manager, name);
    }
}

void SpriteButton::showIconAction(const char* name) {
    mIconHolder.playAction(name, -1);
}

void SpriteButton::setIconPosition(int32_t x, int32_t y) {
    mIconX = x;
    mIconY = y;
}

void SpriteButton::setIconAlign(int32_t align) {
    mIconAlign = align;
    layoutIcon();
}

void SpriteButton::setIconVAlign(int32_t align) {
    mIconVAlign = align;
    layoutIcon();
}

void SpriteButton::layoutIcon() {
    // 64-bit sizes keep offset plus difference from overflowing before the cast.
    const int64_t width = getWidth();
    const int64_t height = getHeight();
    int32_t iconWidth = 0;
    int32_t iconHeight = 0;
    spriteSize(mIconHolder.sprite(), iconWidth, iconHeight);
    // With a width of 100, an icon 20 wide and mIconX 5: align 1 gives 5 + 40 = 45, align 2 gives
    // 5 + 80 = 85. Any other value leaves the previous draw position.
    switch (mIconAlign) {
        case 0:
            mIconDrawX = mIconX;
            break;
        case 1:
            mIconDrawX = static_cast<int32_t>(mIconX + (width - iconWidth) / 2);
            break;
        case 2:
            mIconDrawX = static_cast<int32_t>(mIconX + width - iconWidth);
            break;
        default:
            break;
    }
    switch (mIconVAlign) {
        case 0:
            mIconDrawY = mIconY;
            break;
        case 1:
            mIconDrawY = static_cast<int32_t>(mIconY + (height - iconHeight) / 2);
            break;
        case 2:
            mIconDrawY = static_cast<int32_t>(mIconY + height - iconHeight);
            break;
        default:
            break;
    }
}
