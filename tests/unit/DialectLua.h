#pragma once

extern "C" {
#include <lua.h>
}
#include <string>

class LuaState;

// An interpreter state as the engine creates it, for tests of the script dialect.
class DialectLua {
  public:
    DialectLua();
    ~DialectLua();
    DialectLua(const DialectLua&) = delete;
    DialectLua& operator=(const DialectLua&) = delete;

    lua_State* state() const { return mL; }

    // Compiles dialect source through ScriptDialect::load (chunk name "=test") and runs it.
    // The results joined by "," (each through tostring), or "load error: <message>" /
    // "run error: <message>".
    std::string run(const std::string& source);
    // The load error message, or "loaded" when the source compiles.
    std::string loadError(const std::string& source, const char* chunkname = "=test");

  private:
    LuaState* mState;
    lua_State* mL;
};
