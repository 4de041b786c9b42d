#include "lua/dialect/PatternGuard.h"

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

// Upvalues: the library function and its kind. The library function is then called as a
// plain C function inside this call: for the interpreter it is the function the script
// called, so its results, its argument errors (which name the function as the script called
// it) and its other errors (with the script's position) are what they were without the guard.
// Bad arguments are left to it; only a string pattern can be too complex.
int guarded(lua_State* L) {
    int kind = static_cast<int>(lua_tointeger(L, lua_upvalueindex(2)));
    bool plain = kind == kFind && lua_toboolean(L, 4);  // a plain find reads no pattern
    if (!plain && lua_type(L, 2) == LUA_TSTRING &&
        PatternGuard::depth(lua_tostring(L, 2), kind != kGmatch) > PatternGuard::kMaxDepth) {
        return luaL_error(L, "pattern too complex");
    }
    return lua_tocfunction(L, lua_upvalueindex(1))(L);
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
                if (std::isdigit(static_cast<unsigned char>(p[1]))) {  // a back reference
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
        if (lua_tocfunction(L, -1) == nullptr) {
            lua_pop(L, 1);
            continue;
        }
        lua_pushinteger(L, function.kind);
        lua_pushcclosure(L, guarded, 2);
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
