/*
 * Implements the child-list script methods once against gcn::Container, and each container class
 * reaches them through the static_cast in QMD_CONTAINER_ROW. Widget arguments are read from index
 * 1 by toBoundWidget, and no method pushes a result.
 */
#include "api/ContainerRows.h"

#include <guichan/widgets/container.hpp>

#include "lua/binding/BoundObject.h"
#include "lua/binding/ScriptArgs.h"

int ContainerRows::add(gcn::Container& container, lua_State* L) {
    const int count = lua_gettop(L);
    gcn::Widget* widget = toBoundWidget(L, 1);
    // The widget is resolved before the count is checked; for example add(w, 10) has count 2 and
    // is ignored, while add(w, 10, 20) places w at 10, 20.
    if (widget == nullptr || (count != 1 && count != 3)) {
        return 0;
    }
    if (count == 3) {
        const int x = ScriptArgs::checkInt(L, 2);
        const int y = ScriptArgs::checkInt(L, 3);
        container.add(widget, x, y);
    } else {
        container.add(widget);
    }
    return 0;
}

int ContainerRows::remove(gcn::Container& container, lua_State* L) {
    // Unlike moveToTop, the result of toBoundWidget goes to the library's remove without a null
    // check.
    container.remove(toBoundWidget(L, 1));
    return 0;
}

int ContainerRows::focusNext(gcn::Container& container, lua_State*) {
    container.focusNext();
    return 0;
}

int ContainerRows::focusPrevious(gcn::Container& container, lua_State*) {
    container.focusPrevious();
    return 0;
}

int ContainerRows::moveToTop(gcn::Container& container, lua_State* L) {
    if (gcn::Widget* widget = toBoundWidget(L, 1)) {
        container.moveToTop(widget);
    }
    return 0;
}

int ContainerRows::moveToBottom(gcn::Container& container, lua_State* L) {
    if (gcn::Widget* widget = toBoundWidget(L, 1)) {
        container.moveToBottom(widget);
    }
    return 0;
}

bool ContainerRows::opaqueArgument(lua_State* L) {
    // lua_toboolean makes false an accepted argument that clears the flag; only nil or none is
    // rejected.
    if (lua_isnoneornil(L, 1)) {
        ScriptArgs::typeError(L, 1, lua_typename(L, LUA_TBOOLEAN));
    }
    return lua_toboolean(L, 1) != 0;
}
