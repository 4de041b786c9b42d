#pragma once

#include <guichan/mouselistener.hpp>

#include "widgets/SpriteWidget.h"

class SpriteManager;

// The script class "SpriteIcon": a sprite that fires its action when tapped, that is pressed
// and released with the left button while the stylus stays on it. A press counts as entering,
// since a touch screen reports no motion before it. Only an icon made with a manager and a
// sprite name listens to its own mouse; its size stays 0 x 0 until the script sets it.
class SpriteIcon : public SpriteWidget, public gcn::MouseListener {
  public:
    SpriteIcon() = default;
    // With the manager's sprite of that name (when both are given); listens to its own mouse.
    SpriteIcon(SpriteManager* manager, const char* name);

    // Sets the sprite when both are given; the size does not change.
    void setSprite(SpriteManager* manager, const char* name);

    void mouseEntered(gcn::MouseEvent& event) override;
    void mouseExited(gcn::MouseEvent& event) override;
    void mousePressed(gcn::MouseEvent& event) override;
    void mouseReleased(gcn::MouseEvent& event) override;
    void mouseDragged(gcn::MouseEvent& event) override;

    bool hasMouse() const { return mHasMouse; }
    bool isPressed() const { return mPressed; }

  private:
    bool mHasMouse = false;
    bool mPressed = false;
};
