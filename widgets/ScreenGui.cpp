#include "widgets/ScreenGui.h"

#include <guichan/focushandler.hpp>

// The library's focus handler, with a way to forget all its widgets at once.
class ScreenGui::FocusHandler : public gcn::FocusHandler {
  public:
    void forgetWidgets() { mWidgets.clear(); }
};

ScreenGui::ScreenGui() {
    delete mFocusHandler;
    mFocusHandler = new FocusHandler();
}

ScreenGui::~ScreenGui() {
    // The library's destructor takes the tree off the focus handler widget by widget; with
    // the list already empty each removal only clears the handler's references to the widget
    // (focused, pressed, dragged, under the mouse) and the widget's to the handler.
    static_cast<FocusHandler*>(mFocusHandler)->forgetWidgets();
}
