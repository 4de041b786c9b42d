#include "lua/dialect/SafePush.h"

namespace {

char gSlotKey;

struct Text {
    const char* data;
    std::size_t len;
};

// Runs protected: stores the new string in the registry slot for the caller to take.
int store(lua_State* L) {
    const Text* text = static_cast<const Text*>(lua_touserdata(L, 1));
    lua_pushlightuserdata(L, &gSlotKey);
    lua_pushlstring(L, text->data, text->len);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return 0;
}

}  // namespace

int SafePush::string(lua_State* L, const char* data, std::size_t len) {
    Text text{data, len};
    int status = lua_cpcall(L, store, &text);
    if (status != 0) {
        return status;
    }
    lua_pushlightuserdata(L, &gSlotKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(L, &gSlotKey);
    lua_pushnil(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return 0;
}
