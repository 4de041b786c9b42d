#pragma once

#include <guichan/widgets/window.hpp>

#include "widgets/ScriptContainer.h"
#include "widgets/SpriteHolder.h"

class SpriteManager;

// The script class "Window": the GUI library's window (children area inset by the padding 2
// and the title bar height 16, dragged by its top 16 pixels, raised when pressed) drawn as a
// sprite under its children instead of the library's title bar and caption.
class Window : public ScriptContainer<gcn::Window>, public SpriteHolder {
  public:
    // The library's window: frame size 1, size 0 x 0.
    Window();
    // With the manager's sprite of that name: the window takes the sprite's size and has no
    // frame. Without such a sprite its size stays 0 x 0.
    Window(SpriteManager* manager, const char* name);

    void draw(gcn::Graphics* graphics) override;
    // A drag moves the window with the engine's setPosition, so it ends a glide.
    void mouseDragged(gcn::MouseEvent& event) override;
};
