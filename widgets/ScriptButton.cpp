/*
 * Left presses mark the button as pressed and under the mouse. A left release clears the press and
 * fires the action only when both marks were set and the parent is not gliding.
 */
#include "widgets/ScriptButton.h"

#include <guichan/mouseevent.hpp>

void ScriptButton::mousePressed(gcn::MouseEvent& event) {
    if (event.getButton() == gcn::MouseEvent::LEFT) {
        mHasMouse = true;
        mMousePressed = true;
        event.consume();
    }
}

void ScriptButton::mouseReleased(gcn::MouseEvent& event) {
    if (event.getButton() != gcn::MouseEvent::LEFT) {
        return;
    }
    const bool fire = mMousePressed && mHasMouse && !parentMoving();
    mMousePressed = false;
    event.consume();
    if (fire) {
        distributeActionEvent();  // last: the action may destroy the button
    }
}

bool ScriptButton::parentMoving() {
    ScriptWidgetBase* parent = ScriptWidgetBase::of(getParent());
    // A null result from of counts as not moving.
    return parent != nullptr && parent->isMoving();
}
