#pragma once

#include <guichan/color.hpp>
#include <guichan/widgets/textbox.hpp>

#include <string>

#include "widgets/CaptionCache.h"
#include "widgets/ScriptWidget.h"

// The script class "TextBox": the GUI library's multi-line text box (editable, focusable,
// transparent at first) whose text is split into rows at every backslash-n pair of characters
// (not at the newline character), each row drawn through the caption cache in the caption
// colour (black until set). Keyboard editing is the library's; with a TrueType font the edited
// rows show after the next setText, which renders the rows again.
//
// The cache has a slot for each of the first 20 rows. Further rows (from a long text or from
// editing) are kept and read back by getText; with a TrueType font they are rendered at every
// draw, as far as they lie within the box.
class TextBox : public ScriptWidget<gcn::TextBox> {
  public:
    TextBox();

    // Caret to the start, the rows from the text (see above); the size stays. The cached rows
    // are rendered again.
    void setText(const std::string& text);
    // 0 left, 1 centre, 2 right (as Label::setAlignment).
    void setAlignment(int alignment) { mCaptionAlignment = alignment; }
    int alignment() const { return mCaptionAlignment; }
    // Each component's low 8 bits.
    void setCaptionColor(int r, int g, int b);
    const gcn::Color& captionColor() const { return mCaptionColor; }

    void draw(gcn::Graphics* graphics) override;

    const CaptionCache& captionCache() const { return mCaptions; }

  private:
    CaptionCache mCaptions;
    gcn::Color mCaptionColor{0, 0, 0, 255};
    int mCaptionAlignment = 0;
};
