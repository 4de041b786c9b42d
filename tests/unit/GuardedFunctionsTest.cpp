// Plain script functions registered through the guard: a C++ exception becomes a script error
// that pcall catches, and nothing of the exception crosses the interpreter.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}
#include <guichan/exception.hpp>

#include <stdexcept>
#include <string>

#include "lua/binding/GuardedFunctions.h"

namespace {

// Throws the GUI library's exception type, while throwStandard throws a standard one; both must
// reach pcall as plain errors.
int throwGui(lua_State*) {
    throw gcn::Exception("no such widget", "test", __FILE__, __LINE__);
}

int throwStandard(lua_State*) {
    throw std::runtime_error("out of range");
}

int answer(lua_State* L) {
    lua_pushinteger(L, 42);
    return 1;
}

// Returns the error message when the chunk fails and an empty string when it runs.
std::string run(lua_State* L, const char* code) {
    if (luaL_dostring(L, code) != 0) {
        std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        return message;
    }
    return "";
}

TEST(GuardedFunctions, ExceptionsBecomeScriptErrorsAndResultsPassThrough) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    static const luaL_Reg kFunctions[] = {
        {"throwGui", throwGui},
        {"throwStandard", throwStandard},
        {"answer", answer},
        {nullptr, nullptr},
    };
    // The same table is registered both as globals and as the library lib, so both paths are
    // checked.
    GuardedFunctions::registerGlobals(L, kFunctions);
    GuardedFunctions::registerLibrary(L, "lib", kFunctions);
    lua_pop(L, 1);
    // find is called with plain set to true, so the messages are matched literally rather than as
    // patterns.
    EXPECT_EQ(run(L, R"(
        local ok, err = pcall(throwGui)
        assert(not ok and err:find("no such widget", 1, true), err)
        ok, err = pcall(lib.throwStandard)
        assert(not ok and err:find("out of range", 1, true), err)
        assert(answer() == 42 and lib.answer() == 42)
    )"),
              "");
    lua_close(L);
}

}  // namespace
