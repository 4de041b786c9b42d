// The loaders scripts call - loadstring, load, loadfile, dofile and require - go through the
// dialect and otherwise behave, and fail, as the stock ones do.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include <cctype>
#include <string>

#include "DialectLua.h"
#include "TestApp.h"

namespace {

// Runs a chunk in a stock interpreter, reporting the results like DialectLua::run.
std::string runStock(const std::string& source) {
    // Each call opens and closes its own state with the standard libraries, so nothing a chunk
    // sets up reaches the next call; DialectLua keeps one state across run calls.
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    std::string out;
    // Load and run failures share one "error: " prefix here, and the comparison rewrites
    // DialectLua's "run error: " to match it.
    if (luaL_loadbuffer(L, source.data(), source.size(), "=test") != 0 ||
        lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
        out = std::string("error: ") + lua_tostring(L, -1);
    } else {
        for (int i = 1; i <= lua_gettop(L); ++i) {
            // Each result goes through the global tostring, as DialectLua::run does, so tables and
            // functions come out with their addresses.
            lua_getglobal(L, "tostring");
            lua_pushvalue(L, i);
            lua_call(L, 1, 1);
            out += (i > 1 ? "," : "") + std::string(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
    }
    lua_close(L);
    return out;
}

// Addresses of values differ from state to state: "0x..." becomes "0x?".
std::string withoutAddresses(const std::string& text) {
    // Example: "table: 0x55a0)" becomes "table: 0x?)". The '0' is copied, "x?" is appended and the
    // hex digits are skipped, and the step back lets the loop's increment land on ')'.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // A "0x" with no digits after it still becomes "0x?".
        if (text.compare(i, 2, "0x") == 0) {
            out += "x?";
            i += 2;
            while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) {
                ++i;
            }
            --i;
        }
    }
    return out;
}

}  // namespace

TEST(DialectLoaders, CompileTheDialect) {
    DialectLua lua;
    TestApp app;
    // The module uses both extensions, continue in a numeric for and a wide literal, so require
    // has to compile it through the dialect.
    app.writeFile(
        "dialect.lua",
        "local M = {}\nfunction M.odd(n) local t = {} for i = 1, n do if i % 2 == 0 then "
        "continue end t[#t + 1] = i end return table.concat(t) end\nM.w = L'\\233'\nreturn M\n");
    // The first line starts with '#', which loadfile and dofile skip as the stock loader does. The
    // while loop skips its rest when n is 2 and ends with n at 3.
    app.writeFile("run.lua",
                  "#!/usr/bin/env quelmarind\nlocal n = 0\nwhile n < 3 do n = n + 1 if n == "
                  "2 then continue end end\nreturn n, L'x'\n");
    EXPECT_EQ(lua.run("return loadstring('for i = 1, 1 do continue end return L\"a\"')()"), "a");
    // The reader hands the source over in pieces, with the wide literal's L and its quote in
    // separate pieces and an empty piece ending the stream, so the whole text must be gathered
    // before it is translated.
    EXPECT_EQ(lua.run("local parts = {'return L', '\"', 'x\" .. ', '1', ''} local i = 0 "
                      "return load(function() i = i + 1 return parts[i] end)()"),
              "x1");
    EXPECT_EQ(lua.run("return loadfile('" + app.path("run.lua") + "')()"), "3,x");
    EXPECT_EQ(lua.run("return dofile('" + app.path("run.lua") + "')"), "3,x");
    // require finds the module through package.path and caches it in package.loaded, and tostring
    // of the wide field yields its UTF-8 bytes.
    EXPECT_EQ(lua.run("package.path = '" + app.dir() +
                      "/?.lua' local m = require('dialect') return m.odd(6), tostring(m.w), "
                      "package.loaded.dialect == m"),
              "135,\xc3\xa9,true");
}

TEST(DialectLoaders, KeepTheStockBehaviourAndMessages) {
    TestApp app;
    app.writeFile("ok.lua", "return ...");
    app.writeFile("bad.lua", "x = = 1");
    app.writeFile("hash.lua", "# a first line\nerror('line two')");
    app.writeFile("broken.lua", "return {");
    const std::string d = app.dir();
    const std::string calls[] = {
        "return loadstring('return 1 + ...')",
        "return loadstring('x = = 1')",
        "return loadstring('x = = 1', '=name')",
        "return loadstring('x = = 1', '@file.lua')",
        "return pcall(loadstring)",
        "return pcall(loadstring, 'x', {})",
        "return load(function() return nil end)",
        "return load(function() return {} end)",
        "return load(function() error('reader failed') end)",
        "return load(function() error({}) end)",
        "local n = 0 return load(function() n = n + 1 if n == 1 then return 'return 4' end end)()",
        "local n = 0 return load(function() n = n + 1 return n == 1 and 'x = ' or nil end, "
        "'chunk')",
        "local n = 0 return load(function() n = n + 1 return n == 1 and 2 or nil end, '=num')",
        "return pcall(load)",
        "return pcall(load, 'return 1')",
        "return loadfile('" + d + "/ok.lua')(7, 8)",
        "return loadfile('" + d + "/bad.lua')",
        "return loadfile('" + d + "/missing.lua')",
        "return loadfile('" + d + "')",
        "return pcall(loadfile, {})",
        "return pcall(dofile, '" + d + "/hash.lua')",
        "return pcall(dofile, '" + d + "/bad.lua')",
        "return pcall(dofile, '" + d + "/missing.lua')",
        "package.cpath = '' package.path = '" + d + "/?.lua;" + d +
            "/other/?.lua' return pcall(require, 'none')",
        "package.path = '" + d + "/?.lua' return pcall(require, 'broken')",
        "package.cpath = '' package.path = 1 return pcall(require, 'x')",
        "package.path = nil return pcall(require, 'x')",
        "package.path = '" + d + "/?.lua' return require('ok')",
        "package.path = ';;" + d + "/?.lua;;' package.cpath = '' return require('ok')",
        "return loadstring(string.dump(function() return 5 end))()",
        "return loadstring('\\27Lua')",
    };
    DialectLua lua;
    // The engine's library of modules, searched after the stock searchers, is not the
    // dialect's: the comparison leaves it out.
    ASSERT_EQ(lua.run("table.remove(package.loaders)"), "");
    // One DialectLua state runs every call in turn, so package settings that one call makes stay
    // in place for the calls after it.
    for (const std::string& call : calls) {
        std::string stock = runStock(call);
        std::string ours = lua.run(call);
        // rfind at position 0 tests for the prefix; 11 is the length of "run error: ".
        if (ours.rfind("run error: ", 0) == 0) {
            ours = "error: " + ours.substr(11);
        }
        // Addresses are removed on both sides because tostring of the same kind of value differs
        // between states, and the failing call is printed with the mismatch.
        EXPECT_EQ(withoutAddresses(ours), withoutAddresses(stock)) << call;
    }
}
