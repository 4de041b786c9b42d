/*
 * Implements, once against ScriptWidgetBase, the script methods every widget class shares; the
 * adapters reach them by casting their object to that base. Each method reads its arguments from
 * the Lua stack from index 1, acts on ScriptWidgetBase or on the library widget it exposes through
 * widget(), and returns the count of values it pushed. Helpers in the anonymous namespace read
 * colours, flags and listener handles, and motionArguments reads motions, so that every class
 * parses them the same way.
 */
#include "api/WidgetRows.h"

#include <guichan/widget.hpp>

#include "api/BoundClasses.h"
#include "lua/binding/ScriptArgs.h"
#include "widgets/ImageFont.h"
#include "widgets/TrueType_Font.h"

namespace {

// The listener argument: exactly one light userdata (the frame's listener addresses), else
// null and the row does nothing.
void* listenerArgument(lua_State* L) {
    // Listener handles are light userdata; a full userdata, a second argument or no argument makes
    // the calling row do nothing.
    if (lua_gettop(L) != 1 || lua_type(L, 1) != LUA_TLIGHTUSERDATA) {
        return nullptr;
    }
    return lua_touserdata(L, 1);
}

// r, g, b and alpha: the fourth argument only when exactly four are given.
struct Colour {
    int mR;
    int mG;
    int mB;
    int mAlpha;
};

Colour colourArguments(lua_State* L) {
    Colour colour;
    colour.mR = ScriptArgs::checkInt(L, 1);
    colour.mG = ScriptArgs::checkInt(L, 2);
    colour.mB = ScriptArgs::checkInt(L, 3);
    // For example setBaseColor(255, 0, 0) gives alpha 255 and (255, 0, 0, 128) gives 128; with
    // five arguments alpha falls back to 255 because the count is not four.
    colour.mAlpha = lua_gettop(L) == 4 ? ScriptArgs::checkInt(L, 4) : 255;
    return colour;
}

bool flag(lua_State* L) {
    // Lua truth: only nil and false are false, so setVisible(0) shows the widget.
    return lua_toboolean(L, 1) != 0;
}

}  // namespace

WidgetRows::Motion WidgetRows::motionArguments(lua_State* L, bool hideWhenMore) {
    Motion motion;
    motion.mX = ScriptArgs::checkInt(L, 1);
    motion.mY = ScriptArgs::checkInt(L, 2);
    motion.mDuration = ScriptArgs::checkInt(L, 3);
    const int count = lua_gettop(L);
    // For moveTo(0, 0, 300, true, nil), five arguments: with hideWhenMore false the count is not
    // four and hide is false; with true it is over three and hide is true. With only three
    // arguments, && keeps index 4 from being read.
    motion.mHide = (hideWhenMore ? count > 3 : count == 4) && lua_toboolean(L, 4) != 0;
    return motion;
}

int WidgetRows::setPosition(ScriptWidgetBase& widget, lua_State* L) {
    const int x = ScriptArgs::checkInt(L, 1);
    const int y = ScriptArgs::checkInt(L, 2);
    widget.setPosition(x, y);
    return 0;
}

int WidgetRows::sendKeyEvent(ScriptWidgetBase& widget, lua_State* L) {
    widget.sendKeyEvent(ScriptArgs::toInt(L, 1));
    return 0;
}

int WidgetRows::getAbsolutePosition(ScriptWidgetBase& widget, lua_State* L) {
    int x = 0;
    int y = 0;
    // The library adds up the positions of the widget's parents to give screen coordinates.
    widget.widget().getAbsolutePosition(x, y);
    lua_pushnumber(L, x);
    lua_pushnumber(L, y);
    return 2;
}

int WidgetRows::setDimension(ScriptWidgetBase& widget, lua_State* L) {
    const int x = ScriptArgs::checkInt(L, 1);
    const int y = ScriptArgs::checkInt(L, 2);
    const int width = ScriptArgs::checkInt(L, 3);
    const int height = ScriptArgs::checkInt(L, 4);
    // The position and size are set together as one gcn::Rectangle.
    widget.widget().setDimension(gcn::Rectangle(x, y, width, height));
    return 0;
}

int WidgetRows::setBaseColor(ScriptWidgetBase& widget, lua_State* L) {
    const Colour c = colourArguments(L);
    widget.setBaseColor(c.mR, c.mG, c.mB, c.mAlpha);
    return 0;
}

int WidgetRows::setVisible(ScriptWidgetBase& widget, lua_State* L) {
    widget.widget().setVisible(flag(L));
    return 0;
}

int WidgetRows::isVisible(ScriptWidgetBase& widget, lua_State* L) {
    lua_pushboolean(L, widget.widget().isVisible());
    return 1;
}

int WidgetRows::setFrameSize(ScriptWidgetBase& widget, lua_State* L) {
    // A negative size draws no frame (the library would take it for a huge one).
    const int size = ScriptArgs::checkInt(L, 1);
    // For example -3 becomes 0 and 2 stays 2.
    widget.widget().setFrameSize(size > 0 ? static_cast<unsigned int>(size) : 0u);
    return 0;
}

int WidgetRows::setId(ScriptWidgetBase& widget, lua_State* L) {
    std::size_t length = 0;
    const char* id = ScriptArgs::checkString(L, 1, &length);
    // Copying with the length keeps an id with embedded zero bytes whole.
    widget.widget().setId(std::string(id, length));
    return 0;
}

int WidgetRows::setActionEventId(ScriptWidgetBase& widget, lua_State* L) {
    std::size_t length = 0;
    const char* id = ScriptArgs::checkString(L, 1, &length);
    widget.widget().setActionEventId(std::string(id, length));
    return 0;
}

int WidgetRows::setBackgroundColor(ScriptWidgetBase& widget, lua_State* L) {
    const Colour c = colourArguments(L);
    widget.setBackgroundColor(c.mR, c.mG, c.mB, c.mAlpha);
    return 0;
}

int WidgetRows::setForegroundColor(ScriptWidgetBase& widget, lua_State* L) {
    const Colour c = colourArguments(L);
    widget.setForegroundColor(c.mR, c.mG, c.mB, c.mAlpha);
    return 0;
}

int WidgetRows::requestFocus(ScriptWidgetBase& widget, lua_State*) {
    widget.widget().requestFocus();
    return 0;
}

int WidgetRows::setFocusable(ScriptWidgetBase& widget, lua_State* L) {
    widget.widget().setFocusable(flag(L));
    return 0;
}

int WidgetRows::getDimension(ScriptWidgetBase& widget, lua_State* L) {
    // Returns x, y, width and height in the same order setDimension takes them.
    const gcn::Rectangle& r = widget.widget().getDimension();
    lua_pushinteger(L, r.x);
    lua_pushinteger(L, r.y);
    lua_pushinteger(L, r.width);
    lua_pushinteger(L, r.height);
    return 4;
}

int WidgetRows::addActionListener(ScriptWidgetBase& widget, lua_State* L) {
    // Every listener row goes through listenerArgument, so a wrong argument is skipped without a
    // script error.
    if (void* listener = listenerArgument(L)) {
        widget.addActionListener(listener);
    }
    return 0;
}

int WidgetRows::addKeyListener(ScriptWidgetBase& widget, lua_State* L) {
    if (void* listener = listenerArgument(L)) {
        widget.addKeyListener(listener);
    }
    return 0;
}

int WidgetRows::removeKeyListener(ScriptWidgetBase& widget, lua_State* L) {
    if (void* listener = listenerArgument(L)) {
        widget.removeKeyListener(listener);
    }
    return 0;
}

int WidgetRows::addMouseListener(ScriptWidgetBase& widget, lua_State* L) {
    if (void* listener = listenerArgument(L)) {
        widget.addMouseListener(listener);
    }
    return 0;
}

int WidgetRows::addFocusListener(ScriptWidgetBase& widget, lua_State* L) {
    if (void* listener = listenerArgument(L)) {
        widget.addFocusListener(listener);
    }
    return 0;
}

int WidgetRows::removeFocusListener(ScriptWidgetBase& widget, lua_State* L) {
    if (void* listener = listenerArgument(L)) {
        widget.removeFocusListener(listener);
    }
    return 0;
}

int WidgetRows::getX(ScriptWidgetBase& widget, lua_State* L) {
    lua_pushinteger(L, widget.widget().getX());
    return 1;
}

int WidgetRows::getY(ScriptWidgetBase& widget, lua_State* L) {
    lua_pushinteger(L, widget.widget().getY());
    return 1;
}

int WidgetRows::setEnable(ScriptWidgetBase& widget, lua_State* L) {
    widget.widget().setEnabled(flag(L));
    return 0;
}

int WidgetRows::setSize(ScriptWidgetBase& widget, lua_State* L) {
    const int width = ScriptArgs::checkInt(L, 1);
    const int height = ScriptArgs::checkInt(L, 2);
    widget.widget().setSize(width, height);
    return 0;
}

int WidgetRows::getActionEventId(ScriptWidgetBase& widget, lua_State* L) {
    const std::string& id = widget.widget().getActionEventId();
    // lua_pushlstring copies the id into Lua, so the reference to the widget's string need only
    // last for this push.
    lua_pushlstring(L, id.data(), id.size());
    return 1;
}

int WidgetRows::isFocused(ScriptWidgetBase& widget, lua_State* L) {
    lua_pushboolean(L, widget.widget().isFocused());
    return 1;
}

int WidgetRows::moveFrom(ScriptWidgetBase& widget, lua_State* L) {
    const Motion m = motionArguments(L, false);
    widget.moveFrom(m.mX, m.mY, m.mDuration, m.mHide);
    return 0;
}

int WidgetRows::moveTo(ScriptWidgetBase& widget, lua_State* L) {
    const Motion m = motionArguments(L, false);
    widget.moveTo(m.mX, m.mY, m.mDuration, m.mHide);
    return 0;
}

int WidgetRows::moveStop(ScriptWidgetBase& widget, lua_State*) {
    widget.moveStop();
    return 0;
}

int WidgetRows::setFont(ScriptWidgetBase& widget, lua_State* L) {
    // An ImageFont is tried first, then a TrueType_Font; any other value leaves the widget's font
    // unchanged.
    gcn::Font* font = ScriptBinding<ImageFont>::toObject(L, 1);
    if (font == nullptr) {
        font = ScriptBinding<TrueType_Font>::toObject(L, 1);
    }
    if (font != nullptr) {
        widget.widget().setFont(font);
    }
    return 0;
}
