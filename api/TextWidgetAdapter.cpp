// Script classes "Label", "ScoreLabel", "TextField" and "TextBox".
#include <new>
#include <string>

#include "api/BoundClasses.h"
#include "api/WidgetRows.h"
#include "lua/binding/ScriptArgs.h"
#include "sprites/SpriteManager.h"
#include "widgets/Label.h"
#include "widgets/ScoreLabel.h"
#include "widgets/TextBox.h"
#include "widgets/TextField.h"

namespace {

// setImageFont / setTrueTypeFont.
template <class Class>
int setFont(Class* widget, lua_State* L) {
    // Both setImageFont and setTrueTypeFont map here, and WidgetRows::setFont accepts either font
    // class, so each name takes either kind of font.
    return WidgetRows::setFont(static_cast<ScriptWidgetBase&>(*widget), L);
}

// The checked string argument with its length (numbers converted).
std::string checkedText(lua_State* L) {
    std::size_t length = 0;
    // The length is taken so that text with embedded zero bytes is copied whole into the
    // std::string.
    const char* text = ScriptArgs::checkString(L, 1, &length);
    return std::string(text, length);
}

// The overload is picked at compile time by the Class of kLabelRows: a Label takes the text as its
// caption.
void setLabelCaption(Label* label, const std::string& text) {
    label->setCaption(text);
}

// A ScoreLabel takes script setCaption text as its score, so the same row works for both classes.
void setLabelCaption(ScoreLabel* label, const std::string& text) {
    label->setScore(text);
}

// The rows shared by Label and ScoreLabel, after the common rows; moveTo reads the hide flag
// whenever more than three arguments are given.
template <class Class>
inline const MethodEntry<Class> kLabelRows[] = {
    QMD_ROW(Class, "moveTo",
            [](Class* label, lua_State* L) {
                // With true, the hide flag is read whenever more than three arguments are given:
                // moveTo(10, 20, 500, true, 0) hides a label, while the common widget moveTo,
                // which needs exactly four, would not hide.
                const WidgetRows::Motion m = WidgetRows::motionArguments(L, true);
                label->moveTo(m.mX, m.mY, m.mDuration, m.mHide);
                return 0;
            }),
    QMD_ROW(Class, "setCaption",
            [](Class* label, lua_State* L) {
                setLabelCaption(label, checkedText(L));
                return 0;
            }),
    QMD_ROW(Class, "getCaption",
            [](Class* label, lua_State* L) {
                const std::string& caption = label->getCaption();
                // lua_pushlstring copies the bytes into Lua, so holding getCaption's reference
                // only for this push is enough.
                lua_pushlstring(L, caption.data(), caption.size());
                return 1;
            }),
    QMD_ROW(Class, "setAlignment",
            [](Class* label, lua_State* L) {
                label->setAlignment(ScriptArgs::checkInt(L, 1));
                return 0;
            }),
    QMD_ROW(Class, "setImageFont", setFont<Class>),
    QMD_ROW(Class, "setTrueTypeFont", setFont<Class>),
    QMD_ROW(Class, "adjustSize",
            [](Class* label, lua_State*) {
                label->adjustSize();
                return 0;
            }),
    QMD_ROW(Class, "setCaptionColor",
            [](Class* label, lua_State* L) {
                label->setCaptionColor(ScriptArgs::toInt(L, 1), ScriptArgs::toInt(L, 2),
                                       ScriptArgs::toInt(L, 3));
                return 0;
            }),
    QMD_METHODS_END(Class),
};

// setText / setCaption of a text field: a string (or number); anything else does nothing.
int setFieldText(TextField* field, lua_State* L) {
    // lua_isstring is true for numbers too, so setText(5) sets "5"; nil, booleans and tables leave
    // the text unchanged.
    if (!lua_isstring(L, 1)) {
        return 0;
    }
    std::size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    field->setText(std::string(text, length));
    return 0;
}

const MethodEntry<TextField> kTextFieldRows[] = {
    QMD_ROW(TextField, "setImageFont", setFont<TextField>),
    QMD_ROW(TextField, "setTrueTypeFont", setFont<TextField>),
    QMD_ROW(TextField, "setText", setFieldText),
    QMD_ROW(TextField, "getText",
            [](TextField* field, lua_State* L) {
                const std::string& text = field->getText();
                lua_pushlstring(L, text.data(), text.size());
                return 1;
            }),
    QMD_ROW(TextField, "setCaption", setFieldText),
    QMD_ROW(TextField, "setCaretPosition",
            [](TextField* field, lua_State* L) {
                field->setCaretPosition(static_cast<unsigned int>(ScriptArgs::checkInt(L, 1)));
                return 0;
            }),
    QMD_METHODS_END(TextField),
};

int setBoxText(TextBox* box, lua_State* L) {
    ScriptArgs::checkString(L, 1);
    box->setText(checkedText(L));
    return 0;
}

const MethodEntry<TextBox> kTextBoxRows[] = {
    QMD_ROW(TextBox, "setImageFont", setFont<TextBox>),
    QMD_ROW(TextBox, "setTrueTypeFont", setFont<TextBox>),
    QMD_ROW(TextBox, "setText", setBoxText),
    QMD_ROW(TextBox, "getText",
            [](TextBox* box, lua_State* L) {
                // The text is held by value here, so the buffer stays valid for the push whatever
                // getText returns.
                const std::string text = box->getText();
                lua_pushlstring(L, text.data(), text.size());
                return 1;
            }),
    QMD_ROW(TextBox, "setOpaque",
            [](TextBox* box, lua_State* L) {
                // Lua truth: only nil and false are false, so setOpaque(0) makes the box opaque;
                // the same holds for setEditable below.
                box->setOpaque(lua_toboolean(L, 1) != 0);
                return 0;
            }),
    QMD_ROW(TextBox, "setEditable",
            [](TextBox* box, lua_State* L) {
                box->setEditable(lua_toboolean(L, 1) != 0);
                return 0;
            }),
    QMD_ROW(TextBox, "setCaptionColor",
            [](TextBox* box, lua_State* L) {
                box->setCaptionColor(ScriptArgs::toInt(L, 1), ScriptArgs::toInt(L, 2),
                                     ScriptArgs::toInt(L, 3));
                return 0;
            }),
    QMD_ROW(TextBox, "setAlignment",
            [](TextBox* box, lua_State* L) {
                box->setAlignment(ScriptArgs::checkInt(L, 1));
                return 0;
            }),
    QMD_ROW(TextBox, "setCaption", setBoxText),
    QMD_METHODS_END(TextBox),
};

}  // namespace

const char ScriptClass<Label>::kScriptName[] = "Label";

// Any constructor arguments are ignored.
Label* ScriptClass<Label>::construct(lua_State*) {
    return new (std::nothrow) Label();
}

const MethodEntry<Label>* const ScriptClass<Label>::kMethods[] = {kWidgetRows<Label>,
                                                                  kLabelRows<Label>, nullptr};

const char ScriptClass<ScoreLabel>::kScriptName[] = "ScoreLabel";

// ScoreLabel(manager, first name or nil, third name or nil, strip name, character set): any
// other form, or no strip name, gives an empty score label.
ScoreLabel* ScriptClass<ScoreLabel>::construct(lua_State* L) {
    // For example ScoreLabel(m, nil, nil, "digits", "0123456789") builds the sprite form, while
    // ScoreLabel(m, "a") with two arguments gives the empty label.
    if (lua_gettop(L) != 5 || !lua_isstring(L, 4)) {
        return new (std::nothrow) ScoreLabel();
    }
    // Manager, first and third name are passed on as found, null included; only the strip name
    // must be a string.
    SpriteManager* manager = ScriptBinding<SpriteManager>::toObject(L, 1);
    const char* first = lua_isstring(L, 2) ? lua_tostring(L, 2) : nullptr;
    const char* third = lua_isstring(L, 3) ? lua_tostring(L, 3) : nullptr;
    const char* strip = lua_tostring(L, 4);
    std::size_t length = 0;
    // A non-string fifth argument gives an empty character set, with length still 0.
    const char* characters = lua_isstring(L, 5) ? lua_tolstring(L, 5, &length) : "";
    // Nothing below raises a script error.
    return new (std::nothrow)
        ScoreLabel(manager, first, third, strip, std::string(characters, length));
}

// ScoreLabel shares kLabelRows with Label, so both classes offer the same script methods.
const MethodEntry<ScoreLabel>* const ScriptClass<ScoreLabel>::kMethods[] = {
    kWidgetRows<ScoreLabel>, kLabelRows<ScoreLabel>, nullptr};

const char ScriptClass<TextField>::kScriptName[] = "TextField";

TextField* ScriptClass<TextField>::construct(lua_State*) {
    return new (std::nothrow) TextField();
}

// TextField and TextBox each have their own font rows instead of kLabelRows.
const MethodEntry<TextField>* const ScriptClass<TextField>::kMethods[] = {kWidgetRows<TextField>,
                                                                          kTextFieldRows, nullptr};

const char ScriptClass<TextBox>::kScriptName[] = "TextBox";

TextBox* ScriptClass<TextBox>::construct(lua_State*) {
    return new (std::nothrow) TextBox();
}

const MethodEntry<TextBox>* const ScriptClass<TextBox>::kMethods[] = {kWidgetRows<TextBox>,
                                                                      kTextBoxRows, nullptr};
