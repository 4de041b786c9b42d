#pragma once

extern "C" {
#include <lua.h>
}

#include "lua/binding/ScriptBinding.h"

namespace gcn {
class Container;
}

// The child-list methods of the container classes (Container, SpriteContain, Window and the
// game's container), written once against the library container. Widget arguments are bound
// widget objects.
class ContainerRows {
  public:
    // add(widget) or add(widget, x int, y int); other counts or a non-widget do nothing.
    static int add(gcn::Container& container, lua_State* L);
    // remove(widget): the library's error for a widget that is not a child.
    static int remove(gcn::Container& container, lua_State* L);
    static int focusNext(gcn::Container& container, lua_State* L);
    static int focusPrevious(gcn::Container& container, lua_State* L);
    // moveToTop(widget), moveToBottom(widget): the library's error for a stranger; a
    // non-widget does nothing.
    static int moveToTop(gcn::Container& container, lua_State* L);
    static int moveToBottom(gcn::Container& container, lua_State* L);
    // The opaque flag argument: anything but nil counts (nil or none raises the argument
    // error).
    static bool opaqueArgument(lua_State* L);
};

#define QMD_CONTAINER_ROW(Class, name)                                        \
    QMD_ROW(Class, #name, [](Class* object, lua_State* S) -> int {            \
        return ContainerRows::name(static_cast<gcn::Container&>(*object), S); \
    })
