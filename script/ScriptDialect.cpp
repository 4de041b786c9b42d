/*
 * Passes scripts through unchanged: load compiles with luaL_loadbuffer, translate copies the
 * source to out and reports success, and compileDevice fails with a message.
 */
#include "script/ScriptDialect.h"

extern "C" {
#include <lauxlib.h>
}

int ScriptDialect::load(lua_State* L, const char* data, std::size_t len, const char* chunkname) {
    return luaL_loadbuffer(L, data, len, chunkname);
}

// Returns 0, so no library table is left on the stack.
int ScriptDialect::openWideStrings(lua_State*) {
    return 0;
}

void ScriptDialect::openExtensions(lua_State*) {}

bool ScriptDialect::translate(const std::string& source, const std::string&, std::string& out,
                              std::string&) {
    out = source;
    return true;
}

bool ScriptDialect::compileDevice(const std::string&, const std::string&, std::string&,
                                  std::string& error) {
    error = "not available yet";
    return false;
}
