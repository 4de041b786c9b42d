#pragma once

#include <guichan/gui.hpp>

// The GUI library's GUI as the engine uses it. Destroying it lets go of the top widget and
// detaches every widget of the tree from the focus handler as the library's does, in time
// linear in the number of widgets: the library's focus handler keeps its widgets in a vector
// that it searches and closes up for every widget it loses.
class ScreenGui : public gcn::Gui {
  public:
    ScreenGui();
    ~ScreenGui() override;
    ScreenGui(const ScreenGui&) = delete;
    ScreenGui& operator=(const ScreenGui&) = delete;

  private:
    class FocusHandler;
};
