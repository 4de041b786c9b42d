#include "script/PatternGuard.h"

extern "C" {
#include <lauxlib.h>
}
#include <cctype>

namespace {

enum Kind { kFind, kMatch, kGmatch, kGsub };

// The end of the single-character class at p, as the matcher finds it, or null when the
// class is malformed (a trailing '%', a set without its ']').
const char* classEnd(const char* p) {
    switch (*p++) {
        case '%':
            return *p == '\0' ? nullptr : p + 1;
        case '[':
            if (*p == '^') {
                ++p;
            }
            do {  // the first character of a set may be a ']'
                if (*p == '\0') {
                    return nullptr;
                }
                if (*(p++) == '%' && *p != '\0') {
                    ++p;
                }
            } while (*p != ']');
            return p + 1;
        default:
            return p;
    }
}

// Error handler of the guarded call. An error the library function raised itself carries
// no position, since its caller is now the guard, a C function: give it the position of the
// guard's caller, as the unguarded call had. Levels: 0 this handler, 1 the function that
// raised, 2 the guard, 3 its caller.
int restorePosition(lua_State* L) {
    lua_Debug ar;
    if (lua_type(L, 1) != LUA_TSTRING || !lua_getstack(L, 1, &ar)) {
        return 1;
    }
    lua_getinfo(L, "f", &ar);
    bool raisedByLibrary = lua_rawequal(L, -1, lua_upvalueindex(1)) != 0;
    lua_pop(L, 1);
    if (raisedByLibrary) {
        luaL_where(L, 3);
        lua_pushvalue(L, 1);
        lua_concat(L, 2);
    }
    return 1;
}

// Upvalues: the library function, its kind, the error handler. The arguments are checked
// first, in the library function's order and with its messages, so that argument errors
// name the function as the caller called it; then the pattern; then the library function
// runs on the same arguments.
int guarded(lua_State* L) {
    int kind = static_cast<int>(lua_tointeger(L, lua_upvalueindex(2)));
    luaL_checkstring(L, 1);
    const char* pattern = luaL_checkstring(L, 2);
    if (kind == kFind || kind == kMatch) {
        luaL_optinteger(L, 3, 1);
    } else if (kind == kGsub) {
        int replacement = lua_type(L, 3);
        luaL_optinteger(L, 4, 0);
        luaL_argcheck(L,
                      replacement == LUA_TNUMBER || replacement == LUA_TSTRING ||
                          replacement == LUA_TFUNCTION || replacement == LUA_TTABLE,
                      3, "string/function/table expected");
    }
    bool plain = kind == kFind && lua_toboolean(L, 4);
    if (!plain && PatternGuard::depth(pattern, kind != kGmatch) > PatternGuard::kMaxDepth) {
        return luaL_error(L, "pattern too complex");
    }
    int args = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(3));
    lua_insert(L, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 2);
    if (lua_pcall(L, args, LUA_MULTRET, 1) != 0) {
        return lua_error(L);
    }
    return lua_gettop(L) - 1;
}

}  // namespace

int PatternGuard::depth(const char* p, bool anchors) {
    if (anchors && *p == '^') {
        ++p;
    }
    int depth = 0;
    while (*p != '\0') {
        switch (*p) {
            case '(':  // a capture or a position capture
                ++depth;
                p += p[1] == ')' ? 2 : 1;
                continue;
            case ')':
                ++depth;
                ++p;
                continue;
            case '$':
                if (p[1] == '\0') {
                    return depth;
                }
                break;
            case '%':
                if (p[1] == 'b') {
                    if (p[2] == '\0' || p[3] == '\0') {
                        return depth;
                    }
                    p += 4;
                    continue;
                }
                if (p[1] == 'f') {
                    p += 2;
                    p = *p == '[' ? classEnd(p) : nullptr;
                    if (p == nullptr) {
                        return depth;
                    }
                    continue;
                }
                if (std::isdigit(static_cast<unsigned char>(p[1]))) {
                    p += 2;
                    continue;
                }
                break;
            default:
                break;
        }
        const char* end = classEnd(p);
        if (end == nullptr) {
            return depth;
        }
        if (*end == '?' || *end == '*' || *end == '+' || *end == '-') {
            ++depth;
            ++end;
        }
        p = end;
    }
    return depth;
}

void PatternGuard::open(lua_State* L) {
    static const struct {
        const char* name;
        Kind kind;
    } kFunctions[] = {{"find", kFind}, {"match", kMatch}, {"gmatch", kGmatch}, {"gsub", kGsub}};
    int table = lua_gettop(L);
    lua_getfield(L, table, "gmatch");
    int oldGmatch = lua_gettop(L);
    for (const auto& function : kFunctions) {
        lua_getfield(L, table, function.name);
        if (!lua_iscfunction(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        lua_pushinteger(L, function.kind);
        lua_pushvalue(L, -2);
        lua_pushcclosure(L, restorePosition, 1);
        lua_pushcclosure(L, guarded, 3);
        lua_setfield(L, table, function.name);
    }
    // gfind is gmatch under its old name.
    lua_getfield(L, table, "gfind");
    if (lua_rawequal(L, -1, oldGmatch)) {
        lua_getfield(L, table, "gmatch");
        lua_setfield(L, table, "gfind");
    }
    lua_settop(L, table);
}
