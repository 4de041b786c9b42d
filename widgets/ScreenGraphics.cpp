#include "widgets/ScreenGraphics.h"

#include <guichan/exception.hpp>

void ScreenGraphics::GetTopOffset(int& x, int& y) {
    if (mClipStack.empty()) {
        // The library's own text, spelled as the library spells it.
        throw gcn::Exception(
            "Clip stack is empty, perhaps you called a draw funtion outside of _beginDraw() and "
            "_endDraw()?",
            "gcn::SDLGraphics::GetTopOffset", __FILE__, __LINE__);
    }
    const gcn::ClipRectangle& top = mClipStack.top();
    x = top.xOffset;
    y = top.yOffset;
}

void ScreenGraphics::SetTopOffset(int x, int y) {
    getCurrentClipArea();  // raises "The clip area stack is empty." for an empty stack
    gcn::ClipRectangle& top = mClipStack.top();
    top.xOffset = x;
    top.yOffset = y;
}
