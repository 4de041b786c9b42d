#pragma once

#include <guichan/color.hpp>
#include <guichan/mouselistener.hpp>
#include <guichan/widgets/label.hpp>

#include <string>

#include "widgets/CaptionCache.h"
#include "widgets/ScriptWidget.h"

// The script class "Label": one caption, drawn through the caption cache in the caption colour
// (black until set), over the background colour unless that is opaque white. A tap on it
// fires its action event, also while its parent glides.
class Label : public ScriptWidget<gcn::Label>, public gcn::MouseListener {
  public:
    // An empty caption, left aligned; the label listens to its own mouse events.
    Label();

    void draw(gcn::Graphics* graphics) override;

    // The caption; the cached rendering is made again.
    void setCaption(const std::string& caption);
    // 0 left, 1 centre, 2 right; other values draw nothing with an image font and fail with
    // the library's "Unknown alignment." with a TrueType font.
    void setAlignment(int alignment);
    int alignment() const { return mCaptionAlignment; }
    // Each component's low 8 bits.
    void setCaptionColor(int r, int g, int b);
    const gcn::Color& captionColor() const { return mCaptionColor; }

    void mouseEntered(gcn::MouseEvent& event) override;
    void mouseExited(gcn::MouseEvent& event) override;
    void mousePressed(gcn::MouseEvent& event) override;
    void mouseReleased(gcn::MouseEvent& event) override;
    void mouseDragged(gcn::MouseEvent& event) override;

    bool isPressed() const { return mPressed; }
    bool hasMouse() const { return mHasMouse; }
    const CaptionCache& captionCache() const { return mCaptions; }

  protected:
    struct WithoutInput {};
    // A label that does not listen to its own mouse events.
    explicit Label(WithoutInput);

  private:
    CaptionCache mCaptions;
    gcn::Color mCaptionColor{0, 0, 0, 255};
    int mCaptionAlignment = 0;
    bool mPressed = false;
    bool mHasMouse = false;
};
