// Script class "SpriteButton".
#include <new>

#include "api/BoundClasses.h"
#include "api/ButtonRows.h"
#include "api/SpriteHolderRows.h"
#include "api/WidgetRows.h"
#include "sprites/SpriteManager.h"
#include "widgets/SpriteButton.h"

namespace {

// The button's own rows, which the kMethods list below places after the common widget rows and the
// sprite-holder rows, so a script sees all three sets on one SpriteButton.
const MethodEntry<SpriteButton> kSpriteButtonRows[] = {
    QMD_BUTTON_ROW(SpriteButton, setSprite),
    QMD_BUTTON_ROW(SpriteButton, setCaption),
    QMD_BUTTON_ROW(SpriteButton, getCaption),
    QMD_BUTTON_ROW(SpriteButton, setAlignment),
    QMD_BUTTON_ROW(SpriteButton, setImageFont),
    QMD_BUTTON_ROW(SpriteButton, setTrueTypeFont),
    QMD_BUTTON_ROW(SpriteButton, setCaptionOffsetX),
    QMD_BUTTON_ROW(SpriteButton, setCaptionOffsetY),
    QMD_BUTTON_ROW(SpriteButton, setCaptionColor),
    QMD_BUTTON_ROW(SpriteButton, setIconSprite),
    QMD_BUTTON_ROW(SpriteButton, showIconAction),
    QMD_BUTTON_ROW(SpriteButton, setIconPosition),
    QMD_BUTTON_ROW(SpriteButton, setIconAlign),
    QMD_BUTTON_ROW(SpriteButton, setIconVAlign),
    QMD_METHODS_END(SpriteButton),
};

}  // namespace

const char ScriptClass<SpriteButton>::kScriptName[] = "SpriteButton";

// SpriteButton(manager, name) with a name that is not nil takes the sprite and its size; any
// other arguments give the library's button.
SpriteButton* ScriptClass<SpriteButton>::construct(lua_State* L) {
    SpriteManager* manager = nullptr;
    const char* name = nullptr;
    // ButtonRows::spriteArguments decides whether manager and name were read, but the nil test on
    // argument 2 is made apart from it, so a call it accepts with nil as the name still ends in
    // the plain button below.
    if (ButtonRows::spriteArguments(L, manager, name) && !lua_isnil(L, 2)) {
        return new (std::nothrow) SpriteButton(manager, name);
    }
    // Both forms use nothrow new, so a failed allocation makes construct return null instead of
    // throwing through the Lua call.
    return new (std::nothrow) SpriteButton();
}

// The row tables are listed in order and ended by nullptr; a further table for this class goes
// before the nullptr.
const MethodEntry<SpriteButton>* const ScriptClass<SpriteButton>::kMethods[] = {
    kWidgetRows<SpriteButton>, kSpriteHolderRows<SpriteButton>, kSpriteButtonRows, nullptr};
