#include "lua/dialect/ModulePath.h"

extern "C" {
#include <lauxlib.h>
}
#include <cstdio>
#include <cstring>

namespace {

// Pushes the next template of path and returns where the rest starts; null at the end.
// Empty templates are skipped.
const char* nextTemplate(lua_State* L, const char* path) {
    while (*path == *LUA_PATHSEP) {
        ++path;
    }
    if (*path == '\0') {
        return nullptr;
    }
    const char* end = std::strchr(path, *LUA_PATHSEP);
    if (end == nullptr) {
        end = path + std::strlen(path);
    }
    lua_pushlstring(L, path, static_cast<std::size_t>(end - path));
    return end;
}

}  // namespace

bool ModulePath::readable(const char* path) {
    std::FILE* f = std::fopen(path, "r");
    if (f == nullptr) {
        return false;
    }
    std::fclose(f);
    return true;
}

const char* ModulePath::find(lua_State* L, const char* path, const char* module) {
    lua_pushliteral(L, "");  // the files tried
    const int tried = lua_gettop(L);
    while ((path = nextTemplate(L, path)) != nullptr) {
        const char* file = luaL_gsub(L, lua_tostring(L, -1), LUA_PATH_MARK, module);
        lua_remove(L, -2);  // the template
        if (readable(file)) {
            lua_remove(L, tried);
            return file;  // still on the stack
        }
        lua_pushfstring(L, "\n\tno file " LUA_QS, file);
        lua_remove(L, -2);
        lua_concat(L, 2);
    }
    return nullptr;
}
