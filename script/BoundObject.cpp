/*
 * Recognises bound objects by userdata block size alone, so userdata of any class qualifies; other
 * values give null or are left unchanged.
 */
#include "script/BoundObject.h"

void* toBoundObject(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(BoundObject)) {
        return nullptr;
    }
    return static_cast<BoundObject*>(lua_touserdata(L, index))->object;
}

int setLuaDel(lua_State* L) {
    if (lua_type(L, 1) == LUA_TUSERDATA && lua_objlen(L, 1) == sizeof(BoundObject)) {
        static_cast<BoundObject*>(lua_touserdata(L, 1))->owned = lua_toboolean(L, 2) != 0;
    }
    return 0;
}
