#pragma once

extern "C" {
#include <lua.h>
}

#include "lua/binding/ScriptBinding.h"
#include "widgets/ScriptWidgetBase.h"

// The thirty script methods every widget class has, written once against ScriptWidgetBase;
// every widget class lists kWidgetRows<Class> first in its method table. Numbers are read
// with the number check and truncated; "int" arguments with the same check; flags as truth
// values (a missing one is false).
class WidgetRows {
  public:
    static int setPosition(ScriptWidgetBase& widget, lua_State* L);
    static int sendKeyEvent(ScriptWidgetBase& widget, lua_State* L);
    static int getAbsolutePosition(ScriptWidgetBase& widget, lua_State* L);
    static int setDimension(ScriptWidgetBase& widget, lua_State* L);
    static int setBaseColor(ScriptWidgetBase& widget, lua_State* L);
    static int setVisible(ScriptWidgetBase& widget, lua_State* L);
    static int isVisible(ScriptWidgetBase& widget, lua_State* L);
    static int setFrameSize(ScriptWidgetBase& widget, lua_State* L);
    static int setId(ScriptWidgetBase& widget, lua_State* L);
    static int setActionEventId(ScriptWidgetBase& widget, lua_State* L);
    static int setBackgroundColor(ScriptWidgetBase& widget, lua_State* L);
    static int setForegroundColor(ScriptWidgetBase& widget, lua_State* L);
    static int requestFocus(ScriptWidgetBase& widget, lua_State* L);
    static int setFocusable(ScriptWidgetBase& widget, lua_State* L);
    static int getDimension(ScriptWidgetBase& widget, lua_State* L);
    static int addActionListener(ScriptWidgetBase& widget, lua_State* L);
    static int addKeyListener(ScriptWidgetBase& widget, lua_State* L);
    static int removeKeyListener(ScriptWidgetBase& widget, lua_State* L);
    static int addMouseListener(ScriptWidgetBase& widget, lua_State* L);
    static int addFocusListener(ScriptWidgetBase& widget, lua_State* L);
    static int removeFocusListener(ScriptWidgetBase& widget, lua_State* L);
    static int getX(ScriptWidgetBase& widget, lua_State* L);
    static int getY(ScriptWidgetBase& widget, lua_State* L);
    static int setEnable(ScriptWidgetBase& widget, lua_State* L);
    static int setSize(ScriptWidgetBase& widget, lua_State* L);
    static int getActionEventId(ScriptWidgetBase& widget, lua_State* L);
    static int isFocused(ScriptWidgetBase& widget, lua_State* L);
    static int moveFrom(ScriptWidgetBase& widget, lua_State* L);
    static int moveTo(ScriptWidgetBase& widget, lua_State* L);
    static int moveStop(ScriptWidgetBase& widget, lua_State* L);

    // setImageFont / setTrueTypeFont of the widgets that draw text (one operation): the
    // widget's font becomes the ImageFont or TrueType_Font object (the library's fontChanged
    // runs); any other argument does nothing.
    static int setFont(ScriptWidgetBase& widget, lua_State* L);

    // The motion arguments (x, y, duration as numbers, truncated) and the hide flag: the
    // fourth argument's truth when exactly four arguments are given, or (hideWhenMore, the
    // labels' rule) when more than three are.
    struct Motion {
        int mX;
        int mY;
        int mDuration;
        bool mHide;
    };
    static Motion motionArguments(lua_State* L, bool hideWhenMore);
};

#define QMD_WIDGET_ROW(Class, name)                                          \
    QMD_ROW(Class, #name, [](Class* object, lua_State* S) -> int {           \
        return WidgetRows::name(static_cast<ScriptWidgetBase&>(*object), S); \
    })

template <class Class>
inline const MethodEntry<Class> kWidgetRows[] = {
    QMD_WIDGET_ROW(Class, setPosition),
    QMD_WIDGET_ROW(Class, sendKeyEvent),
    QMD_WIDGET_ROW(Class, getAbsolutePosition),
    QMD_WIDGET_ROW(Class, setDimension),
    QMD_WIDGET_ROW(Class, setBaseColor),
    QMD_WIDGET_ROW(Class, setVisible),
    QMD_WIDGET_ROW(Class, isVisible),
    QMD_WIDGET_ROW(Class, setFrameSize),
    QMD_WIDGET_ROW(Class, setId),
    QMD_WIDGET_ROW(Class, setActionEventId),
    QMD_WIDGET_ROW(Class, setBackgroundColor),
    QMD_WIDGET_ROW(Class, setForegroundColor),
    QMD_WIDGET_ROW(Class, requestFocus),
    QMD_WIDGET_ROW(Class, setFocusable),
    QMD_WIDGET_ROW(Class, getDimension),
    QMD_WIDGET_ROW(Class, addActionListener),
    QMD_WIDGET_ROW(Class, addKeyListener),
    QMD_WIDGET_ROW(Class, removeKeyListener),
    QMD_WIDGET_ROW(Class, addMouseListener),
    QMD_WIDGET_ROW(Class, addFocusListener),
    QMD_WIDGET_ROW(Class, removeFocusListener),
    QMD_WIDGET_ROW(Class, getX),
    QMD_WIDGET_ROW(Class, getY),
    QMD_WIDGET_ROW(Class, setEnable),
    QMD_WIDGET_ROW(Class, setSize),
    QMD_WIDGET_ROW(Class, getActionEventId),
    QMD_WIDGET_ROW(Class, isFocused),
    QMD_WIDGET_ROW(Class, moveFrom),
    QMD_WIDGET_ROW(Class, moveTo),
    QMD_WIDGET_ROW(Class, moveStop),
    QMD_METHODS_END(Class),
};
