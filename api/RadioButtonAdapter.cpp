// Script class "RadioButton".
#include <new>
#include <string>

#include "api/BoundClasses.h"
#include "api/ButtonRows.h"
#include "api/SpriteHolderRows.h"
#include "api/WidgetRows.h"
#include "lua/binding/ScriptArgs.h"
#include "sprites/SpriteManager.h"
#include "widgets/RadioButton.h"

namespace {

// RadioButton's own methods; kMethods puts them after the widget and sprite holder rows. Each
// lambda gets the button and L, and reads its script arguments from index 1.
const MethodEntry<RadioButton> kRadioButtonRows[] = {
    QMD_BUTTON_ROW(RadioButton, setSprite),
    QMD_ROW(RadioButton, "setCaption",
            [](RadioButton* button, lua_State* L) {
                // The length is taken with the text so a caption holding zero bytes is kept whole
                // in the std::string.
                std::size_t length = 0;
                const char* text = ScriptArgs::checkString(L, 1, &length);
                button->setRadioCaption(std::string(text, length));
                return 0;
            }),
    QMD_ROW(RadioButton, "getCaption",
            [](RadioButton* button, lua_State* L) {
                // The caption is pushed with its size, so zero bytes inside it reach the script
                // unchanged.
                const std::string& text = button->radioCaption();
                lua_pushlstring(L, text.data(), text.size());
                return 1;
            }),
    QMD_BUTTON_ROW(RadioButton, setAlignment),
    QMD_BUTTON_ROW(RadioButton, setImageFont),
    QMD_BUTTON_ROW(RadioButton, setTrueTypeFont),
    QMD_BUTTON_ROW(RadioButton, setCaptionOffsetX),
    QMD_BUTTON_ROW(RadioButton, setCaptionOffsetY),
    QMD_BUTTON_ROW(RadioButton, setCaptionColor),
    QMD_BUTTON_ROW(RadioButton, setIconSprite),
    QMD_BUTTON_ROW(RadioButton, showIconAction),
    QMD_BUTTON_ROW(RadioButton, setIconPosition),
    QMD_ROW(RadioButton, "setSelected",
            [](RadioButton* button, lua_State* L) {
                // lua_toboolean: a missing, nil or false argument deselects, any other value
                // selects.
                button->setSelected(lua_toboolean(L, 1) != 0);
                return 0;
            }),
    QMD_ROW(RadioButton, "setGroup",
            [](RadioButton* button, lua_State* L) {
                // As with the caption, the group name keeps its full length, zero bytes included.
                std::size_t length = 0;
                const char* name = ScriptArgs::checkString(L, 1, &length);
                button->setGroup(std::string(name, length));
                return 0;
            }),
    QMD_ROW(RadioButton, "isSelected",
            [](RadioButton* button, lua_State* L) {
                lua_pushboolean(L, button->isSelected());
                return 1;
            }),
    QMD_ROW(RadioButton, "setFocusSprite",
            [](RadioButton* button, lua_State* L) {
                SpriteManager* manager = nullptr;
                const char* name = nullptr;
                // When the sprite arguments are not accepted the focus sprite stays as it was and
                // the call returns nothing.
                if (ButtonRows::spriteArguments(L, manager, name)) {
                    button->setFocusSprite(manager, name);
                }
                return 0;
            }),
    QMD_METHODS_END(RadioButton),
};

}  // namespace

const char ScriptClass<RadioButton>::kScriptName[] = "RadioButton";

// As SpriteButton's constructor; the new button is not selected.
RadioButton* ScriptClass<RadioButton>::construct(lua_State* L) {
    SpriteManager* manager = nullptr;
    const char* name = nullptr;
    // The sprite button form is used only when the arguments are accepted and the second one is
    // not nil; otherwise the plain button is built. With nothrow, a failed allocation gives null.
    if (ButtonRows::spriteArguments(L, manager, name) && !lua_isnil(L, 2)) {
        return new (std::nothrow) RadioButton(manager, name);
    }
    return new (std::nothrow) RadioButton();
}

// Null-terminated list of the row tables: widget rows, sprite holder rows, then RadioButton's own
// rows.
const MethodEntry<RadioButton>* const ScriptClass<RadioButton>::kMethods[] = {
    kWidgetRows<RadioButton>, kSpriteHolderRows<RadioButton>, kRadioButtonRows, nullptr};
