/*
 * Installs script loading that goes through the dialect. loadstring, load, loadfile, dofile and
 * the second package loader all end in ScriptDialect::load. That function sends text that looks
 * precompiled through DeviceChunk conversion and sends source through DialectTranslator, then
 * passes the result to luaL_loadbuffer. Error messages are pushed with SafePush, and C++
 * exceptions are caught before they reach the interpreter. openExtensions also adds the
 * string-library extensions, the dump library, LOG and _ALERT. translate() and compileDevice()
 * work on std::string without a caller's interpreter state.
 */
#include "lua/dialect/ScriptDialect.h"

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lua/dialect/BinaryPack.h"
#include "lua/dialect/DeviceChunk.h"
#include "lua/dialect/DialectTranslator.h"
#include "lua/dialect/ModulePath.h"
#include "lua/dialect/PatternGuard.h"
#include "lua/dialect/SafePush.h"
#include "lua/dialect/ScriptFileReader.h"
#include "lua/dialect/ScriptDump.h"
#include "lua/dialect/WideString.h"

namespace {

// The name the interpreter's loader of precompiled chunks uses in its messages.
std::string undumpName(const char* chunkname) {
    // "@x.lua" becomes "x.lua". A chunk named after its own text (loadstring's default name is the
    // string itself) starts with ESC or the device signature, and is named "binary string"
    // instead.
    if (chunkname[0] == '@' || chunkname[0] == '=') {
        return chunkname + 1;
    }
    if (chunkname[0] == '\033' || std::strncmp(chunkname, DeviceChunk::kDeviceSignature, 4) == 0) {
        return "binary string";
    }
    return chunkname;
}

// Returns the caller's status once the message is on the stack. If pushing fails, it returns
// SafePush's status, with the interpreter's error message in place of the text.
int pushMessage(lua_State* L, const std::string& message, int status) {
    int pushed = SafePush::string(L, message);
    return pushed == 0 ? status : pushed;
}

int loadPrecompiled(lua_State* L, const char* data, std::size_t len, const char* chunkname) {
    std::string native;
    std::string why;
    if (!DeviceChunk::toNative(data, len, native, why)) {
        // The message has the form "x.lua: <why> in precompiled chunk".
        return pushMessage(L, undumpName(chunkname) + ": " + why + " in precompiled chunk",
                           LUA_ERRSYNTAX);
    }
    return luaL_loadbuffer(L, native.data(), native.size(), chunkname);
}

int loadSource(lua_State* L, const char* data, std::size_t len, const char* chunkname) {
    DialectTranslator translator;
    DialectTranslator::Result result =
        translator.translate(data, len, DialectTranslator::chunkId(chunkname));
    // Only DialectError is reported here. Any other result loads the text, either the translated
    // output or the original bytes, so the interpreter's own parser reports any remaining syntax
    // error.
    if (result == DialectTranslator::Result::DialectError) {
        return pushMessage(L, translator.message(), LUA_ERRSYNTAX);
    }
    if (translator.changed()) {
        return luaL_loadbuffer(L, translator.output().data(), translator.output().size(),
                               chunkname);
    }
    return luaL_loadbuffer(L, data, len, chunkname);
}

// On failure the message is already on the stack. Inserting nil below it gives the base library's
// nil, message results.
int loadResult(lua_State* L, int status) {
    if (status == 0) {
        return 1;
    }
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// loadstring(s [, chunkname])
int loadString(lua_State* L) {
    std::size_t len = 0;
    const char* s = luaL_checklstring(L, 1, &len);
    // Without a second argument, the chunk is named after the source text itself.
    const char* chunkname = luaL_optstring(L, 2, s);
    return loadResult(L, ScriptDialect::load(L, s, len, chunkname));
}

// load(func [, chunkname]): the pieces are gathered first, since the translation needs the
// whole text; errors of the reader function are returned as load errors, as before.
int loadPieces(lua_State* L) {
    const char* chunkname = luaL_optstring(L, 2, "=(load)");
    luaL_checktype(L, 1, LUA_TFUNCTION);
    // Trimming to two arguments puts the buffer's pieces directly above them. luaL_addvalue needs
    // each reader result at the top.
    lua_settop(L, 2);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (;;) {
        lua_pushvalue(L, 1);
        if (lua_pcall(L, 0, 1, 0) != 0) {
            // The reader's error message is on top and is returned as nil, message.
            return loadResult(L, LUA_ERRRUN);
        }
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        if (!lua_isstring(L, -1)) {
            lua_pop(L, 1);
            luaL_where(L, 1);
            lua_pushliteral(L, "reader function must return a string");
            lua_concat(L, 2);
            return loadResult(L, LUA_ERRRUN);
        }
        // An empty string ends the reading, just as nil does.
        if (lua_objlen(L, -1) == 0) {
            lua_pop(L, 1);
            break;
        }
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
    std::size_t len = 0;
    // The joined text stays on the stack while it loads, which keeps this pointer valid.
    const char* text = lua_tolstring(L, -1, &len);
    return loadResult(L, ScriptDialect::load(L, text, len, chunkname));
}

// loadfile([filename])
int loadFile(lua_State* L) {
    const char* filename = luaL_optstring(L, 1, nullptr);
    return loadResult(L, ScriptDialect::loadPlainFile(L, filename));
}

// dofile([filename])
int doFile(lua_State* L) {
    const char* filename = luaL_optstring(L, 1, nullptr);
    // Everything above base after lua_call is a result of the chunk, and all of it is returned.
    int base = lua_gettop(L);
    if (ScriptDialect::loadPlainFile(L, filename) != 0) {
        return lua_error(L);
    }
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base;
}

// package.loaders[2]: finds the module along package.path (upvalue 1 is the package table)
// and loads it through the dialect.
int luaSearcher(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_getfield(L, lua_upvalueindex(1), "path");
    // lua_tostring also accepts a number, converting it in place. The path value stays on the
    // stack during the search.
    const char* path = lua_tostring(L, -1);
    if (path == nullptr) {
        return luaL_error(L, LUA_QL("package.path") " must be a string");
    }
    return ScriptDialect::searchModule(L, name, path);
}

// LOG(...): like print; wide strings go through towstring and are written as UTF-8.
int logLine(lua_State* L) {
    int n = lua_gettop(L);
    lua_getglobal(L, "tostring");
    lua_getglobal(L, "towstring");
    for (int i = 1; i <= n; ++i) {
        // The stack holds the arguments at 1..n, tostring at n+1 and towstring at n+2. Wide-string
        // arguments are converted by towstring.
        lua_pushvalue(L, WideString::is(L, i) ? n + 2 : n + 1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        std::size_t units = 0;
        const char16_t* wide = WideString::get(L, -1, &units);
        // When the converter returned a wide string, a UTF-8 copy replaces it before the type
        // check below.
        if (wide != nullptr) {
            WideString::pushUtf8(L, wide, units);
            lua_remove(L, -2);
        }
        if (lua_type(L, -1) != LUA_TSTRING && lua_type(L, -1) != LUA_TNUMBER) {
            return luaL_error(L, "`tostring' must return a string to `print'");
        }
        std::size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        if (i > 1) {
            std::fputc('\t', stdout);
        }
        std::fwrite(s, 1, len, stdout);
        lua_pop(L, 1);
    }
    std::fputc('\n', stdout);
    return 0;
}

// _ALERT(message): the message as it is, on the diagnostic output.
int alert(lua_State* L) {
    std::size_t units = 0;
    // A wide message is replaced in slot 1 by its UTF-8 form, so luaL_checklstring accepts it.
    const char16_t* wide = WideString::get(L, 1, &units);
    if (wide != nullptr) {
        WideString::pushUtf8(L, wide, units);
        lua_replace(L, 1);
    }
    std::size_t len = 0;
    const char* s = luaL_checklstring(L, 1, &len);
    std::fwrite(s, 1, len, stderr);
    std::fflush(stderr);
    return 0;
}

// This is a lua_Writer. A nonzero return stops lua_dump, and the catch keeps an allocation failure
// from crossing the C interpreter.
int dumpWriter(lua_State*, const void* p, std::size_t size, void* out) {
    try {
        static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
    } catch (...) {
        return 1;
    }
    return 0;
}

}  // namespace

int ScriptDialect::load(lua_State* L, const char* data, std::size_t len, const char* chunkname) {
    if (chunkname == nullptr) {
        chunkname = "?";
    }
    try {
        if (DeviceChunk::looksPrecompiled(data, len)) {
            return loadPrecompiled(L, data, len, chunkname);
        }
        return loadSource(L, data, len, chunkname);
    } catch (...) {  // nothing may cross the interpreter; only memory can run out here
    }
    int status = SafePush::string(L, "not enough memory", 17);
    // 17 is the length of "not enough memory".
    return status != 0 ? status : LUA_ERRMEM;
}

int ScriptDialect::loadPlainFile(lua_State* L, const char* filename) {
    // The chunk name is pushed into its own slot so its text stays alive while load() uses it. It
    // is removed at the end, leaving only the chunk or the error message.
    int nameIndex = lua_gettop(L) + 1;
    if (filename == nullptr) {
        lua_pushliteral(L, "=stdin");
    } else {
        lua_pushfstring(L, "@%s", filename);
    }
    const char* failedStep = nullptr;
    int error = 0;
    int status = 0;
    try {
        std::string text;
        failedStep = ScriptFileReader::read(filename, '\033', nullptr, text, &error);
        if (failedStep == nullptr) {
            status = load(L, text.data(), text.size(), lua_tostring(L, nameIndex));
        }
    } catch (...) {  // only memory can run out here
        failedStep = "read";
        error = ENOMEM;
    }
    if (failedStep != nullptr) {
        // The +1 skips the '@' or '=' prefix, so a null filename is reported as "stdin".
        lua_pushfstring(L, "cannot %s %s: %s", failedStep, lua_tostring(L, nameIndex) + 1,
                        std::strerror(error));
        status = LUA_ERRFILE;
    }
    lua_remove(L, nameIndex);
    return status;
}

int ScriptDialect::searchModule(lua_State* L, const char* name, const char* path) {
    // "a.b" becomes "a" LUA_DIRSEP "b". This string stays on the stack below ModulePath::find's
    // result.
    const char* module = luaL_gsub(L, name, ".", LUA_DIRSEP);
    const char* filename = ModulePath::find(L, path, module);
    // A failed load leaves its message at -1, and that message is raised inside the module error.
    if (filename != nullptr && loadPlainFile(L, filename) != 0) {
        return luaL_error(L, "error loading module " LUA_QS " from file " LUA_QS ":\n\t%s", name,
                          filename, lua_tostring(L, -1));
    }
    // One result is returned: the value at the top, either the loaded chunk or the list of files
    // tried pushed by find.
    return 1;  // the loaded chunk, or the files tried
}

int ScriptDialect::openWideStrings(lua_State* L) {
    return WideString::open(L);
}

void ScriptDialect::openExtensions(lua_State* L) {
    lua_register(L, "loadstring", loadString);
    lua_register(L, "load", loadPieces);
    lua_register(L, "loadfile", loadFile);
    lua_register(L, "dofile", doFile);

    lua_getglobal(L, LUA_LOADLIBNAME);
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "loaders");
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, -2);
            // The package table is the upvalue, so package.path is read at each search and a
            // script can change it.
            lua_pushcclosure(L, luaSearcher, 1);
            lua_rawseti(L, -2, 2);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);

    lua_getglobal(L, LUA_STRLIBNAME);
    if (lua_istable(L, -1)) {
        // Both open functions expect the string table at the top of the stack.
        BinaryPack::open(L);
        PatternGuard::open(L);
    }
    lua_pop(L, 1);

    ScriptDump::open(L);
    lua_register(L, "LOG", logLine);
    lua_register(L, "_ALERT", alert);
}

bool ScriptDialect::translate(const std::string& source, const std::string& name, std::string& out,
                              std::string& error) {
    DialectTranslator translator;
    if (translator.translate(source.data(), source.size(), name) != DialectTranslator::Result::Ok) {
        error = translator.message();
        return false;
    }
    // Any result other than Ok fails here, while compileDevice rejects only DialectError.
    out = translator.changed() ? translator.output() : source;
    return true;
}

bool ScriptDialect::compileDevice(const std::string& source, const std::string& name,
                                  std::string& out, std::string& error) {
    DialectTranslator translator;
    if (translator.translate(source.data(), source.size(), name) ==
        DialectTranslator::Result::DialectError) {
        error = translator.message();
        return false;
    }
    const std::string& text = translator.changed() ? translator.output() : source;
    // The "@" prefix is added unless the name already has '@' or '='. An empty name becomes "@".
    std::string chunkname = !name.empty() && (name[0] == '@' || name[0] == '=') ? name : "@" + name;
    // A bare state is enough to compile and dump. It is closed before returning, so the message is
    // copied into error first.
    lua_State* L = luaL_newstate();
    if (L == nullptr) {
        error = "cannot create an interpreter";
        return false;
    }
    std::string native;
    bool compiled = luaL_loadbuffer(L, text.data(), text.size(), chunkname.c_str()) == 0;
    if (!compiled) {
        const char* message = lua_tostring(L, -1);
        error = message != nullptr ? message : "cannot compile";
    } else if (lua_dump(L, dumpWriter, &native) != 0) {
        compiled = false;
        error = "cannot write the compiled chunk";
    }
    lua_close(L);
    // The native dump is converted only when compilation and dumping both succeeded.
    return compiled && DeviceChunk::toDevice(native.data(), native.size(), out, error);
}
