#include "SpriteTestWidget.h"

#include "script/ScriptArgs.h"
#include "script/ScriptBinding.h"

const char SpriteTestWidget::kScriptName[] = "SpriteTestWidget";

const MethodEntry<SpriteTestWidget> SpriteTestWidget::kMethods[] = {
    QMD_METHOD(SpriteTestWidget, setDimension),
    QMD_BASE_METHOD(SpriteTestWidget, SpriteHolder, SetZoom),
    QMD_BASE_METHOD(SpriteTestWidget, SpriteHolder, SetAlpha),
    QMD_BASE_METHOD(SpriteTestWidget, SpriteHolder, ShowAction),
    QMD_BASE_METHOD(SpriteTestWidget, SpriteHolder, DelActionEvent),
    QMD_BASE_METHOD(SpriteTestWidget, SpriteHolder, CreateActionEvent),
    QMD_BASE_METHOD(SpriteTestWidget, SpriteHolder, SetSprite),
    QMD_BASE_METHOD(SpriteTestWidget, SpriteHolder, CleanSprite),
    QMD_BASE_METHOD(SpriteTestWidget, SpriteHolder, SetAngle),
    QMD_BASE_METHOD(SpriteTestWidget, SpriteHolder, GetAngle),
    QMD_METHODS_END(SpriteTestWidget),
};

SpriteTestWidget::SpriteTestWidget(lua_State*) {
    setBaseColor(gcn::Color(kBackground >> 16, (kBackground >> 8) & 0xFF, kBackground & 0xFF));
}

void SpriteTestWidget::draw(gcn::Graphics* graphics) {
    ++mDrawCount;
    graphics->setColor(getBaseColor());
    graphics->fillRectangle(gcn::Rectangle(0, 0, getWidth(), getHeight()));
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
