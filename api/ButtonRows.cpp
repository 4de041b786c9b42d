/*
 * Implements the script methods that SpriteButton and RadioButton share, written once against
 * SpriteButton and reached through QMD_BUTTON_ROW's static_cast. Each reads its arguments from Lua
 * stack index 1 upward and returns how many values it pushed: zero for the setters, one for
 * getCaption. The two sprite setters share spriteArguments for the (manager, name) pair, and both
 * font setters end in WidgetRows::setFont.
 */
#include "api/ButtonRows.h"

#include <cstdint>
#include <string>

#include "api/BoundClasses.h"
#include "api/WidgetRows.h"
#include "lua/binding/ScriptArgs.h"
#include "sprites/SpriteManager.h"
#include "widgets/SpriteButton.h"

// Any count other than two returns before touching manager or name, so callers must initialise
// both first; both setters start them at null.
bool ButtonRows::spriteArguments(lua_State* L, SpriteManager*& manager, const char*& name) {
    if (lua_gettop(L) != 2) {
        return false;
    }
    manager = ScriptBinding<SpriteManager>::toObject(L, 1);
    // A number also passes lua_isstring, and lua_tostring converts it to its string form in place
    // on the stack.
    name = lua_isstring(L, 2) ? lua_tostring(L, 2) : nullptr;
    return true;
}

int ButtonRows::setSprite(SpriteButton& button, lua_State* L) {
    SpriteManager* manager = nullptr;
    const char* name = nullptr;
    if (spriteArguments(L, manager, name)) {
        button.setSprite(manager, name);
    }
    return 0;
}

int ButtonRows::setCaption(SpriteButton& button, lua_State* L) {
    std::size_t length = 0;
    // The length is kept so a caption with embedded zero bytes is copied whole rather than cut at
    // the first zero.
    const char* text = ScriptArgs::checkString(L, 1, &length);
    button.setCaptionText(std::string(text, length));
    return 0;
}

int ButtonRows::getCaption(SpriteButton& button, lua_State* L) {
    const std::string& text = button.captionText();
    // lua_pushlstring copies the bytes, so the reference into the button's caption only has to
    // last for this call.
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int ButtonRows::setAlignment(SpriteButton& button, lua_State* L) {
    button.setCaptionAlignment(ScriptArgs::toInt(L, 1));
    return 0;
}

int ButtonRows::setImageFont(SpriteButton& button, lua_State* L) {
    return WidgetRows::setFont(button, L);
}

int ButtonRows::setTrueTypeFont(SpriteButton& button, lua_State* L) {
    // Takes the same path as setImageFont, so both script names accept exactly the same arguments.
    return setImageFont(button, L);
}

int ButtonRows::setCaptionOffsetX(SpriteButton& button, lua_State* L) {
    button.setCaptionOffsetX(ScriptArgs::toInt(L, 1));
    return 0;
}

int ButtonRows::setCaptionOffsetY(SpriteButton& button, lua_State* L) {
    button.setCaptionOffsetY(ScriptArgs::toInt(L, 1));
    return 0;
}

int ButtonRows::setCaptionColor(SpriteButton& button, lua_State* L) {
    // Argument i + 1 goes to row i / 3, column i % 3; for example argument 5 (i = 4) lands in row
    // 1, column 1, which is the green of the second color set.
    int32_t colors[3][3];
    for (int i = 0; i < 9; ++i) {
        colors[i / 3][i % 3] = ScriptArgs::toInt(L, i + 1);
    }
    button.setCaptionColors(colors[0], colors[1], colors[2]);
    return 0;
}

int ButtonRows::setIconSprite(SpriteButton& button, lua_State* L) {
    SpriteManager* manager = nullptr;
    const char* name = nullptr;
    if (spriteArguments(L, manager, name)) {
        button.setIconSprite(manager, name);
    }
    return 0;
}

int ButtonRows::showIconAction(SpriteButton& button, lua_State* L) {
    button.showIconAction(ScriptArgs::checkString(L, 1));
    return 0;
}

int ButtonRows::setIconPosition(SpriteButton& button, lua_State* L) {
    button.setIconPosition(ScriptArgs::toInt(L, 1), ScriptArgs::toInt(L, 2));
    return 0;
}

int ButtonRows::setIconAlign(SpriteButton& button, lua_State* L) {
    button.setIconAlign(ScriptArgs::checkInt(L, 1));
    return 0;
}

int ButtonRows::setIconVAlign(SpriteButton& button, lua_State* L) {
    button.setIconVAlign(ScriptArgs::checkInt(L, 1));
    return 0;
}
