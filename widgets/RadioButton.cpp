/*
 * Keeps radio groups in the shared gRadioGroups map: setGroup maintains the button's single entry,
 * and setSelected walks the entries of the button's group to deselect the others before recording
 * its own state. Every selection change ends in updateButtonState, which picks the sprite action.
 * A left click, or Enter or Space, selects the button and then fires its action.
 */
#include "widgets/RadioButton.h"

#include <guichan/key.hpp>
#include <guichan/keyevent.hpp>
#include <guichan/mouseevent.hpp>

#include "sprites/SpriteInstance.h"

std::multimap<std::string, RadioButton*> gRadioGroups;

RadioButton::RadioButton() {
    setSelected(false);
    setFocusable(true);
}

RadioButton::RadioButton(SpriteManager* manager, const char* name) : SpriteButton(manager, name) {
    setSelected(false);
    setFocusable(true);
}

RadioButton::~RadioButton() {
    // An empty name removes this button's entry, so the map keeps no pointer to a destroyed
    // button.
    setGroup("");
}

void RadioButton::updateButtonState() {
    if (mSprite == nullptr) {
        return;
    }
    if (isFocused()) {
        mButtonState = kFocusState;
        // When playAction for "focus" succeeds nothing more is played; otherwise the state falls
        // through to checked or unchecked.
        if (playAction("focus", -1)) {
            return;
        }
    }
    if (mSelected) {
        playState(kPressState, "checked");
    } else {
        playState(kUnpressState, "unchecked");
    }
}

void RadioButton::draw(gcn::Graphics* graphics) {
    spriteLogic();
    drawAt(graphics, 0, 0);
    drawCaption(graphics);
    if (isFocused() && mFocusHolder.sprite() != nullptr) {
        mFocusHolder.spriteLogic();
        mFocusHolder.drawAt(graphics, 0, 0);
    }
}

void RadioButton::mouseClicked(gcn::MouseEvent& event) {
    if (event.getButton() == gcn::MouseEvent::LEFT) {
        setSelected(true);
        distributeActionEvent();
    }
}

void RadioButton::keyPressed(gcn::KeyEvent& event) {
    const int key = event.getKey().getValue();
    if (key == gcn::Key::ENTER || key == gcn::Key::SPACE) {
        // A listener of the action may destroy the button, so the guard is checked before any
        // member is touched again.
        LifeGuard guard(*this);
        setSelected(true);
        event.consume();
        distributeActionEvent();
        if (!guard.alive()) {
            return;
        }
    }
    updateButtonState();
}

void RadioButton::setSelected(bool selected) {
    if (selected && !mGroup.empty()) {
        // Deselecting changes no group, so the range stays valid.
        const auto range = gRadioGroups.equal_range(mGroup);
        for (auto it = range.first; it != range.second; ++it) {
            // The inner call passes false and so walks no group; this button itself may be
            // deselected here and is set again below.
            if (it->second->mSelected) {
                it->second->setSelected(false);
            }
        }
    }
    mSelected = selected;
    updateButtonState();
}

void RadioButton::setGroup(const std::string& name) {
    if (!mGroup.empty()) {
        const auto range = gRadioGroups.equal_range(mGroup);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second == this) {
                // Erasing invalidates the iterator, hence the break; other buttons of the same
                // name keep their entries.
                gRadioGroups.erase(it);
                break;
            }
        }
    }
    if (!name.empty()) {
        gRadioGroups.emplace(name, this);
    }
    mGroup = name;
}

void RadioButton::setFocusSprite(SpriteManager* manager, const char* name) {
    if (manager != nullptr && name != nullptr) {
        mFocusHolder.setSpriteFromSheet(manager, name);
        mFocusHolder.playAction("focus", -1);
    }
}
