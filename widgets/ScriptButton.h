#pragma once

#include <guichan/widgets/button.hpp>

#include "widgets/ScriptWidget.h"

// The GUI library's button as the engine's buttons build on it. Two changes to its mouse
// handling:
//  - a left press also counts as having the mouse (a touch screen reports no motion before
//    the press), so a tap works without a prior entered event;
//  - a left release fires the action only while the button's parent is not gliding: a tap on
//    a panel that slides in or out does nothing.
// Keys (Enter, Space), focus loss, entering and leaving keep the library's handling.
class ScriptButton : public ScriptWidget<gcn::Button> {
  public:
    using ScriptWidget<gcn::Button>::ScriptWidget;

    void mousePressed(gcn::MouseEvent& event) override;
    void mouseReleased(gcn::MouseEvent& event) override;

    // Whether the button shows as pressed: pressed by the mouse while the mouse is on it, or
    // else pressed by a key.
    bool pressed() const { return isPressed(); }
    bool hasMouse() const { return mHasMouse; }

  protected:
    // Whether the parent is in a glide.
    bool parentMoving();
};
