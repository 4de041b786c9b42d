#pragma once

extern "C" {
#include <lua.h>
}
#include <cstddef>
#include <string>

// The script dialect on top of the stock interpreter: `continue` and wide literals through a
// source translation (DialectTranslator) that every way of compiling source goes through,
// wide strings as a library type (WideString), string.pack and string.unpack (BinaryPack),
// the dump functions (ScriptDump), LOG and _ALERT, and precompiled chunks in the device
// format (DeviceChunk).
class ScriptDialect {
  public:
    // Compiles a chunk as stored in a script file (dialect source or a precompiled chunk) and
    // leaves the function, or the error message, on the stack. Returns 0 or a lua_load error
    // code. Never raises.
    static int load(lua_State* L, const char* data, std::size_t len, const char* chunkname);
    // luaL_loadfile for plain (unscrambled) files, through the dialect: the same messages,
    // the same handling of a first line starting with '#' and of precompiled files.
    // filename null reads standard input. Never raises except on memory errors.
    static int loadPlainFile(lua_State* L, const char* filename);
    // The body of a searcher of package.loaders for Lua modules: finds the module name (dots
    // turned into directory separators) along path ("a/?.lua;b/?.lua") and loads the file
    // through the dialect. Pushes the loaded chunk, or the files tried ("\n\tno file 'NAME'"
    // each), and returns 1; raises when the file found does not load.
    static int searchModule(lua_State* L, const char* name, const char* path);
    // Opens the "wstring" library (its place is after "debug" in the library order).
    static int openWideStrings(lua_State* L);
    // Installs the interpreter-layer globals and the dialect-aware loaders.
    static void openExtensions(lua_State* L);

    // Turns dialect source into plain Lua 5.1 source with every line kept in place.
    // False with a message ("name:line: ...") for source the dialect rejects.
    static bool translate(const std::string& source, const std::string& name, std::string& out,
                          std::string& error);
    // Compiles dialect source into a precompiled chunk in the device format (unscrambled).
    static bool compileDevice(const std::string& source, const std::string& name, std::string& out,
                              std::string& error);
};
