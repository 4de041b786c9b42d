/*
 * Turns one Lua value, or the whole global table, into Lua source that assigns it again, and
 * registers this as LuaDumpGlobals, LuaDumpObject and LuaDumpFile. runDump reads the target and
 * the options and then calls writeGlobals or writeObject. Both go through writeFields, which walks
 * a table with lua_next and passes each pair to writeEntry. writeEntry writes a literal through
 * scalarText, or recurses into a nested table through writeFields. mTables and mPaths form a stack
 * of the tables currently open, used to detect cycles and to name the path a cycle points back to.
 * In alphabetical mode each entry is rendered into its own Piece, and the pieces are sorted before
 * they are appended.
 */
#include "lua/dialect/ScriptDump.h"

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lua/dialect/SafePush.h"
#include "lua/dialect/WideString.h"

namespace {

// Reserved words of Lua 5.1. A string key equal to one of them cannot be a bare name, so
// isIdentifier rejects it and the key is written in brackets.
const char* const kKeywords[] = {"and", "break",    "do",     "else", "elseif", "end",   "false",
                                 "for", "function", "if",     "in",   "local",  "nil",   "not",
                                 "or",  "repeat",   "return", "then", "true",   "until", "while"};

// Four spaces per level, so level 2 gives eight spaces.
std::string indent(int level) {
    return std::string(static_cast<std::size_t>(level) * 4, ' ');
}

// A wide string as a literal: L"..." with its UTF-8 text, or towstring("...") with escaped
// bytes when it holds a lone surrogate (which has no place in a literal).
std::string wideText(const char16_t* units, std::size_t n) {
    // A high surrogate followed by a low one is a valid pair, and both units are skipped. Any
    // other unit in D800–DFFF marks the string as unfit for an L literal. For example, {D83D,
    // DE00} passes, while {DE00} on its own sets lone.
    bool lone = false;
    for (std::size_t i = 0; i < n && !lone; ++i) {
        char16_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            lone = true;
        }
    }
    // The buffer is sized by bytesForUnits and filled by encodeUtf8. Both output forms are built
    // from these same bytes.
    std::string bytes(WideString::bytesForUnits(units, n), '\0');
    WideString::encodeUtf8(units, n, bytes.data());
    if (!lone) {
        return "L" + ScriptDump::quote(bytes.data(), bytes.size());
    }
    // Every byte, printable or not, becomes a three-digit decimal escape, so towstring receives
    // exactly these bytes.
    std::string text = "towstring(\"";
    for (unsigned char c : bytes) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\%03u", c);
        text += escape;
    }
    return text + "\")";
}

}  // namespace

// Escapes only what would break or change a string literal: the quote, the backslash and control
// bytes. Bytes of 0x80 and above pass through unchanged, so UTF-8 text stays readable.
std::string ScriptDump::quote(const char* text, std::size_t len) {
    std::string out = "\"";
    for (std::size_t i = 0; i < len; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Other control bytes get decimal escapes padded to three digits, so a digit that
                // follows cannot join the escape. For example, byte 1 followed by '5' becomes
                // \0015.
                if (c < 0x20 || c == 0x7F) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\%03u", c);
                    out += escape;
                } else {
                    out += static_cast<char>(c);
                }
                break;
        }
    }
    return out + "\"";
}

// Non-finite values have no literal, so they are written as divisions that the compiler evaluates.
std::string ScriptDump::number(double value) {
    if (std::isnan(value)) {
        return "0/0";
    }
    if (std::isinf(value)) {
        return value > 0 ? "1/0" : "-1/0";
    }
    if (value == 0) {
        return "0";  // a "-0" constant would turn the chunk's other zero constants negative
    }
    // Tries 14 significant digits first for short output. It falls back to 17 digits only when
    // strtod of the short form differs: 0.1 stays "0.1", but 0.1+0.2 prints as "0.3" at 14 digits,
    // which reads back differently, so it becomes "0.30000000000000004".
    char text[40];
    std::snprintf(text, sizeof text, "%.14g", value);
    if (std::strtod(text, nullptr) != value) {
        std::snprintf(text, sizeof text, "%.17g", value);
    }
    return text;
}

// A bare name needs a non-digit first character, only ASCII letters, digits and underscores, and
// must not be a reserved word. For example, "end" and "2x" fail, and "_x2" passes.
bool ScriptDump::isIdentifier(const char* text, std::size_t len) {
    if (len == 0 || (text[0] >= '0' && text[0] <= '9')) {
        return false;
    }
    for (std::size_t i = 0; i < len; ++i) {
        char c = text[i];
        bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) {
            return false;
        }
    }
    for (const char* keyword : kKeywords) {
        if (std::strlen(keyword) == len && std::memcmp(keyword, text, len) == 0) {
            return false;
        }
    }
    return true;
}

// Returns false, leaving text untouched, for values with no literal: tables, functions, threads,
// light userdata and full userdata that WideString::get does not accept. Callers then fall back to
// a table walk or a comment.
bool ScriptDump::scalarText(int index, std::string& text) {
    switch (lua_type(mLua, index)) {
        case LUA_TNIL:
            text = "nil";
            return true;
        case LUA_TBOOLEAN:
            text = lua_toboolean(mLua, index) ? "true" : "false";
            return true;
        case LUA_TNUMBER:
            text = number(lua_tonumber(mLua, index));
            return true;
        case LUA_TSTRING: {
            std::size_t len = 0;
            const char* s = lua_tolstring(mLua, index, &len);
            text = quote(s, len);
            return true;
        }
        case LUA_TUSERDATA: {
            std::size_t n = 0;
            const char16_t* units = WideString::get(mLua, index, &n);
            if (units == nullptr) {
                return false;
            }
            text = wideText(units, n);
            return true;
        }
        default:
            return false;
    }
}

// Names a value that cannot be written by its type name and its %p address. The address tells such
// values apart only within this run.
std::string ScriptDump::describe(int index) {
    char text[64];
    std::snprintf(text, sizeof text, "%s: %p", lua_typename(mLua, lua_type(mLua, index)),
                  lua_topointer(mLua, index));
    return text;
}

// Identifier strings are written bare. Any other key with a literal goes in brackets, and at
// statement level it is prefixed with _G so the line is a valid assignment: key 3 gives _G[3] as a
// statement and [3] inside a constructor.
bool ScriptDump::keyText(int index, bool statement, std::string& text, bool* identifier) {
    *identifier = false;
    if (lua_type(mLua, index) == LUA_TSTRING) {
        std::size_t len = 0;
        const char* s = lua_tolstring(mLua, index, &len);
        if (isIdentifier(s, len)) {
            *identifier = true;
            text.assign(s, len);
            return true;
        }
    }
    // nil is rejected here because scalarText accepts it, but [nil] is not a valid assignment
    // target. A nil key can only come from LuaDumpObject's key argument.
    if (lua_type(mLua, index) == LUA_TNIL || !scalarText(index, text)) {
        return false;
    }
    text = (statement ? "_G[" : "[") + text + "]";
    return true;
}

// Orders keys by rank: numbers (by value), then strings, then booleans (false first), then wide
// strings, and last everything else (by its describe text). Within a rank the comparison uses
// number, then key. Wide strings compare by the raw bytes of their code units.
ScriptDump::Piece ScriptDump::sortKey(int index) {
    Piece piece{4, 0, std::string(), std::string()};
    switch (lua_type(mLua, index)) {
        case LUA_TNUMBER:
            piece.rank = 0;
            piece.number = lua_tonumber(mLua, index);
            break;
        case LUA_TSTRING: {
            std::size_t len = 0;
            const char* s = lua_tolstring(mLua, index, &len);
            piece.rank = 1;
            piece.key.assign(s, len);
            break;
        }
        case LUA_TBOOLEAN:
            piece.rank = 2;
            piece.number = lua_toboolean(mLua, index);
            break;
        default: {
            std::size_t n = 0;
            const char16_t* units = WideString::get(mLua, index, &n);
            if (units != nullptr) {
                piece.rank = 3;
                piece.key.assign(reinterpret_cast<const char*>(units), n * sizeof(char16_t));
            } else {
                piece.key = describe(index);
            }
            break;
        }
    }
    return piece;
}

// Each entry becomes one of these: a single "key = literal" line, a comment, nothing, or a nested
// constructor built by recursing through writeFields. A comment is written for a cycle, for the
// depth limit, or, with writeAll, for a key or value that cannot be written. Statements end in a
// newline, and constructor fields end in a comma and a newline.
void ScriptDump::writeEntry(int keyIndex, int valueIndex, int level, bool statement,
                            const std::string& parent, std::string& out) {
    std::string key;
    bool identifier;
    std::string pad = indent(level);
    if (!keyText(keyIndex, statement, key, &identifier)) {
        if (mOptions.writeAll) {
            out += pad + "-- [" + describe(keyIndex) + "] = " + describe(valueIndex) + "\n";
        }
        return;
    }
    const char* end = statement ? "\n" : ",\n";
    std::string text;
    if (scalarText(valueIndex, text)) {
        out += pad + key + " = " + text + end;
        return;
    }
    if (lua_type(mLua, valueIndex) != LUA_TTABLE) {
        if (mOptions.writeAll) {
            out += pad + "-- " + key + " = " + describe(valueIndex) + "\n";
        }
        return;
    }
    // Tables are compared by address with every table now open. The comment names the path under
    // which that ancestor was written. For example, dumping t with t.sub = t gives "-- sub = t
    // (cycle)".
    const void* table = lua_topointer(mLua, valueIndex);
    for (std::size_t i = 0; i < mTables.size(); ++i) {
        if (mTables[i] == table) {
            out += pad + "-- " + key + " = " + mPaths[i] + " (cycle)\n";
            return;
        }
    }
    // Stops at the caller's maxLevel (unless it is -1), at kMaxDepth levels, and at kMaxDepth open
    // tables. The last two keep the stack use within what runDump reserved. With maxLevel 1, a
    // table at level 0 has its fields written, but a table found at level 1 becomes a comment.
    if ((mOptions.maxLevel >= 0 && level + 1 > mOptions.maxLevel) || level + 1 > kMaxDepth ||
        static_cast<int>(mTables.size()) >= kMaxDepth) {
        out += pad + "-- " + key + " = { ... } (" + describe(valueIndex) +
               ", below the indent limit)\n";
        return;
    }
    // The path a later cycle comment points back to. It is the bare key at statement level or when
    // there is no parent, parent.key for name keys, and parent[key] otherwise: parent "a" with key
    // [2] gives a[2].
    std::string path = statement || parent.empty() ? key
                       : identifier                ? parent + "." + key
                                                   : parent + key;
    // The table is pushed only around the recursive call and popped right after, so the vectors
    // always hold exactly the chain of tables being written.
    mTables.push_back(table);
    mPaths.push_back(path);
    std::string fields;
    writeFields(valueIndex, level + 1, false, path, fields);
    mTables.pop_back();
    mPaths.pop_back();
    if (fields.empty()) {
        out += pad + key + " = {}" + end;
    } else {
        out += pad + key + " = {\n" + fields + pad + "}" + end;
    }
}

// lua_next leaves the key at top-1 and the value at top. Only the value is popped after each
// entry, so the key remains for the next call; writeEntry therefore has to leave the stack as it
// found it. Entries that produce no text are dropped before sorting.
void ScriptDump::writeFields(int tableIndex, int level, bool statements, const std::string& path,
                             std::string& out) {
    std::vector<Piece> pieces;
    lua_pushnil(mLua);
    while (lua_next(mLua, tableIndex) != 0) {
        int top = lua_gettop(mLua);
        if (mOptions.alphabetical) {
            Piece piece = sortKey(top - 1);
            writeEntry(top - 1, top, level, statements, path, piece.text);
            if (!piece.text.empty()) {
                pieces.push_back(std::move(piece));
            }
        } else {
            writeEntry(top - 1, top, level, statements, path, out);
        }
        lua_pop(mLua, 1);
    }
    if (!mOptions.alphabetical) {
        return;
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        if (a.rank != b.rank) {
            return a.rank < b.rank;
        }
        if (a.number != b.number) {
            return a.number < b.number;
        }
        return a.key < b.key;
    });
    for (const Piece& piece : pieces) {
        out += piece.text;
    }
}

// Level 0 makes a statement, using _G[...] for keys that are not names. Deeper levels make a
// constructor field ending in a comma, for use inside an enclosing constructor.
void ScriptDump::writeObject(int keyIndex, int valueIndex, int level, std::string& out) {
    writeEntry(keyIndex, valueIndex, level, level == 0, std::string(), out);
}

// The global table is pushed so writeFields has a stack index for it. It is also entered as an
// open table named "_G", so a global that refers back to it, such as _G._G, is written as a cycle
// comment.
void ScriptDump::writeGlobals(std::string& out) {
    lua_pushvalue(mLua, LUA_GLOBALSINDEX);
    int globals = lua_gettop(mLua);
    mTables.push_back(lua_topointer(mLua, globals));
    mPaths.push_back("_G");
    writeFields(globals, 0, true, std::string(), out);
    mTables.pop_back();
    mPaths.pop_back();
    lua_pop(mLua, 1);
}

namespace {

// An absent or nil argument takes the fallback. Any other value counts by Lua truthiness, so 0 is
// true.
bool optionalBoolean(lua_State* L, int index, bool fallback) {
    return lua_isnoneornil(L, index) ? fallback : lua_toboolean(L, index) != 0;
}

enum class Target { File, Path, Text };

// Shared by both dump functions: reads the target in argument 1, runs the dump and delivers
// the text. The dump runs in a scope of its own; errors are raised after it.
int runDump(lua_State* L, const ScriptDump::Options& options, int keyIndex, int valueIndex,
            int level) {
    // Argument 1 is either ":string", which returns the text; any other string, taken as a path to
    // create; or an open io file handle. luaL_checkudata raises for anything else.
    Target target = Target::File;
    std::FILE* file = nullptr;
    const char* path = nullptr;
    if (lua_type(L, 1) == LUA_TSTRING) {
        path = lua_tostring(L, 1);
        target = std::strcmp(path, ":string") == 0 ? Target::Text : Target::Path;
    } else {
        std::FILE** handle = static_cast<std::FILE**>(luaL_checkudata(L, 1, LUA_FILEHANDLE));
        if (*handle == nullptr) {
            return luaL_error(L, "attempt to use a closed file");
        }
        file = *handle;
    }
    // Reserves room for the deepest possible walk up front, because the walk itself never checks
    // the stack.
    if (!lua_checkstack(L, ScriptDump::kStackPerLevel * (ScriptDump::kMaxDepth + 4))) {
        return luaL_error(L, "stack overflow (no room to dump)");
    }
    int status = 0;
    int openError = 0;
    bool written = true;
    bool outOfMemory = false;
    // All C++ work stays inside this block, so no Lua error unwinds through live C++ objects.
    // Failures are recorded and raised only after the block's locals have been destroyed.
    try {
        std::string text;
        ScriptDump dump(L, options);
        if (keyIndex == 0) {
            dump.writeGlobals(text);
        } else {
            dump.writeObject(keyIndex, valueIndex, level, text);
        }
        if (target == Target::Text) {
            status = SafePush::string(L, text);
        } else {
            // A path target is opened for writing (truncating the file) and closed here. A handle
            // passed in is written to and left open.
            std::FILE* out = target == Target::Path ? std::fopen(path, "w") : file;
            if (out == nullptr) {
                openError = errno;
                written = false;
            } else {
                written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
                if (target == Target::Path) {
                    // A failed fclose also counts as a write failure, because buffered data is
                    // written out there.
                    written = std::fclose(out) == 0 && written;
                }
            }
        }
    } catch (...) {
        // Any C++ exception, not only bad_alloc, is reported as a lack of memory.
        outOfMemory = true;
    }
    if (outOfMemory) {
        return luaL_error(L, "not enough memory for the dump");
    }
    // A nonzero status from SafePush is passed to lua_error, which raises whatever value is on top
    // of the stack.
    if (status != 0) {
        return lua_error(L);
    }
    if (target == Target::Text) {
        return 1;
    }
    // File targets follow the io library's convention: true on success, or false plus a message.
    if (!written) {
        lua_pushboolean(L, 0);
        if (openError != 0) {
            lua_pushfstring(L, "cannot open %s: %s", path, std::strerror(openError));
        } else {
            lua_pushliteral(L, "cannot write the dump");
        }
        return 2;
    }
    lua_pushboolean(L, 1);
    return 1;
}

// LuaDumpGlobals(file [, alphabetical [, maxIndentLevel [, writeAll]]])
int dumpGlobals(lua_State* L) {
    // The defaults are: sorted, no depth limit, and unwritable values left out.
    ScriptDump::Options options;
    options.alphabetical = optionalBoolean(L, 2, true);
    options.maxLevel = static_cast<int>(luaL_optinteger(L, 3, -1));
    options.writeAll = optionalBoolean(L, 4, false);
    return runDump(L, options, 0, 0, 0);
}

// LuaDumpObject(file, key, value [, alphabetical [, indentLevel [, maxIndentLevel
// [, writeAll]]]])
int dumpObject(lua_State* L) {
    // A nil key passes this check. writeEntry then writes nothing for it, or only a comment when
    // writeAll is set.
    luaL_checkany(L, 2);
    ScriptDump::Options options;
    options.alphabetical = optionalBoolean(L, 4, true);
    int level = static_cast<int>(luaL_optinteger(L, 5, 0));
    luaL_argcheck(L, level >= 0 && level <= ScriptDump::kMaxDepth, 5, "indent level out of range");
    options.maxLevel = static_cast<int>(luaL_optinteger(L, 6, -1));
    options.writeAll = optionalBoolean(L, 7, false);
    // Fixes the stack at seven slots, so indexes 2 and 3 stay valid and the walk's pushes land
    // above every argument. A missing value becomes nil and is written as "key = nil".
    lua_settop(L, 7);
    return runDump(L, options, 2, 3, level);
}

}  // namespace

// LuaDumpObject and LuaDumpFile are one C function. It is pushed once, duplicated, and each copy
// is bound to one name.
void ScriptDump::open(lua_State* L) {
    lua_register(L, "LuaDumpGlobals", dumpGlobals);
    lua_pushcfunction(L, dumpObject);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "LuaDumpObject");
    lua_setglobal(L, "LuaDumpFile");
}
