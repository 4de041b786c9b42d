#pragma once

extern "C" {
#include <lua.h>
}

#include "lua/binding/ScriptBinding.h"

class SpriteHolder;

// The nine script methods of a widget's sprite, written once against SpriteHolder; every
// class with a sprite lists kSpriteHolderRows<Class> in its method table, after the common
// widget rows.
class SpriteHolderRows {
  public:
    static int SetZoom(SpriteHolder& holder, lua_State* L);
    static int SetAlpha(SpriteHolder& holder, lua_State* L);
    static int ShowAction(SpriteHolder& holder, lua_State* L);
    static int DelActionEvent(SpriteHolder& holder, lua_State* L);
    static int CreateActionEvent(SpriteHolder& holder, lua_State* L);
    static int SetSprite(SpriteHolder& holder, lua_State* L);
    static int CleanSprite(SpriteHolder& holder, lua_State* L);
    static int SetAngle(SpriteHolder& holder, lua_State* L);
    static int GetAngle(SpriteHolder& holder, lua_State* L);
};

// The object is converted to SpriteHolder, which applies the secondary base's this-adjustment.
#define QMD_SPRITE_HOLDER_ROW(Class, name)                                     \
    QMD_ROW(Class, #name, [](Class* object, lua_State* S) -> int {             \
        return SpriteHolderRows::name(static_cast<SpriteHolder&>(*object), S); \
    })

template <class Class>
inline const MethodEntry<Class> kSpriteHolderRows[] = {
    QMD_SPRITE_HOLDER_ROW(Class, SetZoom),           QMD_SPRITE_HOLDER_ROW(Class, SetAlpha),
    QMD_SPRITE_HOLDER_ROW(Class, ShowAction),        QMD_SPRITE_HOLDER_ROW(Class, DelActionEvent),
    QMD_SPRITE_HOLDER_ROW(Class, CreateActionEvent), QMD_SPRITE_HOLDER_ROW(Class, SetSprite),
    QMD_SPRITE_HOLDER_ROW(Class, CleanSprite),       QMD_SPRITE_HOLDER_ROW(Class, SetAngle),
    QMD_SPRITE_HOLDER_ROW(Class, GetAngle),          QMD_METHODS_END(Class),
};
