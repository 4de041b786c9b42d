#include "script/BoundObject.h"

void* toBoundObject(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(BoundObject)) {
        return nullptr;
    }
    return static_cast<BoundObject*>(lua_touserdata(L, index))->object;
}
