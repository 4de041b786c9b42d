#pragma once

extern "C" {
#include <lua.h>
}
#include <cstddef>
#include <string>

// The script dialect on top of the stock interpreter.
class ScriptDialect {
  public:
    // Compiles a chunk as stored in a script file (dialect source or a precompiled chunk) and
    // leaves the function, or the error message, on the stack. Returns 0 or a lua_load error code.
    static int load(lua_State* L, const char* data, std::size_t len, const char* chunkname);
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
