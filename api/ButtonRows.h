#pragma once

extern "C" {
#include <lua.h>
}

#include "lua/binding/ScriptBinding.h"

class SpriteButton;
class SpriteManager;

// The methods that SpriteButton and RadioButton share, written once against SpriteButton.
// "Numbers" use the plain number conversion (anything else reads 0), truncated.
class ButtonRows {
  public:
    // setSprite(manager, name): exactly two arguments, else nothing; then the sprite's size.
    static int setSprite(SpriteButton& button, lua_State* L);
    // setCaption(text): text must be a string (or number).
    static int setCaption(SpriteButton& button, lua_State* L);
    static int getCaption(SpriteButton& button, lua_State* L);
    static int setAlignment(SpriteButton& button, lua_State* L);
    // setImageFont(font), setTrueTypeFont(font): an ImageFont or a TrueType_Font object; any
    // other value does nothing.
    static int setImageFont(SpriteButton& button, lua_State* L);
    static int setTrueTypeFont(SpriteButton& button, lua_State* L);
    static int setCaptionOffsetX(SpriteButton& button, lua_State* L);
    static int setCaptionOffsetY(SpriteButton& button, lua_State* L);
    // setCaptionColor(nine numbers): normal, focused, pressed r, g, b.
    static int setCaptionColor(SpriteButton& button, lua_State* L);
    // setIconSprite(manager, name): exactly two arguments, else nothing.
    static int setIconSprite(SpriteButton& button, lua_State* L);
    // showIconAction(name string).
    static int showIconAction(SpriteButton& button, lua_State* L);
    static int setIconPosition(SpriteButton& button, lua_State* L);
    // setIconAlign(number), setIconVAlign(number): number check.
    static int setIconAlign(SpriteButton& button, lua_State* L);
    static int setIconVAlign(SpriteButton& button, lua_State* L);

    // The (manager, name) argument pair of the sprite setters and constructors: false unless
    // exactly two arguments are given; a non-manager or non-string reads as null.
    static bool spriteArguments(lua_State* L, SpriteManager*& manager, const char*& name);
};

#define QMD_BUTTON_ROW(Class, name)                                      \
    QMD_ROW(Class, #name, [](Class* object, lua_State* S) -> int {       \
        return ButtonRows::name(static_cast<SpriteButton&>(*object), S); \
    })
