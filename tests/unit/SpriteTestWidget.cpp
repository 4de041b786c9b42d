/*
 * Binds the sprite test widget to scripts: its method list chains its own setDimension row ahead
 * of the shared sprite-holder rows, and each draw counts itself, paints the background, then lets
 * the holder advance and draw the sprite.
 */
#include "SpriteTestWidget.h"

#include <new>

#include "lua/binding/ScriptArgs.h"
#include "api/SpriteHolderRows.h"
#include "lua/binding/ScriptBinding.h"

const char ScriptClass<SpriteTestWidget>::kScriptName[] = "SpriteTestWidget";

namespace {

const MethodEntry<SpriteTestWidget> kRows[] = {
    QMD_TEST_METHOD(SpriteTestWidget, setDimension),
    QMD_METHODS_END(SpriteTestWidget),
};

}  // namespace

const MethodEntry<SpriteTestWidget>* const ScriptClass<SpriteTestWidget>::kMethods[] = {
    kRows, kSpriteHolderRows<SpriteTestWidget>, nullptr};

SpriteTestWidget* ScriptClass<SpriteTestWidget>::construct(lua_State* L) {
    return new (std::nothrow) SpriteTestWidget(L);
}

SpriteTestWidget::SpriteTestWidget(lua_State*) {
    // kBackground is 0xRRGGBB, so 0x000080 gives red 0, green 0, blue 128.
    setBaseColor(gcn::Color(kBackground >> 16, (kBackground >> 8) & 0xFF, kBackground & 0xFF));
}

void SpriteTestWidget::draw(gcn::Graphics* graphics) {
    ++mDrawCount;
    graphics->setColor(getBaseColor());
    graphics->fillRectangle(gcn::Rectangle(0, 0, getWidth(), getHeight()));
    // The sprite advances before it is drawn, so each frame shows its updated state.
    spriteLogic();
    drawAt(graphics, 0, 0);
}

int SpriteTestWidget::setDimension(lua_State* L) {
    const int x = ScriptArgs::checkInt(L, 1);
    const int y = ScriptArgs::checkInt(L, 2);
    const int width = ScriptArgs::checkInt(L, 3);
    const int height = ScriptArgs::checkInt(L, 4);
    setDimension(gcn::Rectangle(x, y, width, height));
    return 0;
}
