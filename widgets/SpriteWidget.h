#pragma once

#include <guichan/widget.hpp>

#include "widgets/ScriptWidget.h"
#include "widgets/SpriteHolder.h"

// A widget that is a sprite: it draws its sprite at its top-left corner, uncut by its own
// rectangle (the sprite may be larger than the widget), over its base colour when opaque.
// SpriteIcon and SpriteProcess build on it.
class SpriteWidget : public ScriptWidget<gcn::Widget>, public SpriteHolder {
  public:
    SpriteWidget() = default;

    virtual void setOpaque(bool opaque) { mOpaque = opaque; }
    bool isOpaque() const { return mOpaque; }

    // Advances the sprite, fills the rectangle with the base colour when opaque, then draws the
    // sprite with the target's clipping reset to the whole surface.
    void draw(gcn::Graphics* graphics) override;

  protected:
    bool mOpaque = false;
};
