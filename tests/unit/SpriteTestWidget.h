#pragma once

extern "C" {
#include <lua.h>
}
#include <SDL.h>
#include <guichan.hpp>

#include "TestBinding.h"
#include "widgets/SpriteHolder.h"

// A bound widget class for the sprite tests only: a widget with a SpriteHolder as secondary
// base. It fills its area with its base colour (dark blue), lets the sprite advance and
// draws it at its top-left corner. Script methods: setDimension and the holder's nine.
class SpriteTestWidget : public gcn::Widget, public SpriteHolder {
  public:
    static constexpr Uint32 kBackground = 0x000080;

    explicit SpriteTestWidget(lua_State* L);

    void draw(gcn::Graphics* graphics) override;
    int setDimension(lua_State* L);

    using gcn::Widget::setDimension;

    int drawCount() const { return mDrawCount; }

  private:
    int mDrawCount = 0;
};

QMD_SCRIPT_CLASS(SpriteTestWidget);
