/*
 * The second result of GetTag compares this with the pointer stored at construction, showing which
 * base part the call ran on.
 */
#include "TestHolder.h"

extern "C" {
#include <lauxlib.h>
}

int TestHolder::SetTag(lua_State* L) {
    mTag = static_cast<int>(luaL_checkinteger(L, 1));
    return 0;
}

int TestHolder::GetTag(lua_State* L) {
    lua_pushinteger(L, mTag);
    lua_pushboolean(L, mHolderSelf == this);
    return 2;
}
