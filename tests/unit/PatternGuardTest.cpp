// The guard of the "string" library's pattern functions: patterns that would recurse too deep
// fail with "pattern too complex"; every other call gives what the stock library gives.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include <string>

#include "DialectLua.h"
#include "lua/dialect/PatternGuard.h"

namespace {

// Runs the chunk (name "=test") in L; its results joined by ",", or "error: <message>".
std::string run(lua_State* L, const std::string& code) {
    int top = lua_gettop(L);
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") != 0 ||
        lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
        std::string message = std::string("error: ") + lua_tostring(L, -1);
        lua_settop(L, top);
        return message;
    }
    std::string out;
    int end = lua_gettop(L);
    for (int i = top + 1; i <= end; ++i) {
        lua_getglobal(L, "tostring");
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        out += (i > top + 1 ? "," : "") + std::string(lua_tostring(L, -1));
        lua_pop(L, 1);
    }
    lua_settop(L, top);
    return out;
}

}  // namespace

TEST(PatternGuard, DepthCountsWhatTheMatcherNestsFor) {
    struct Case {
        const char* pattern;
        bool anchors;
        int depth;
    } cases[] = {
        // clang-format off
        {"abc", true, 0},
        {"a?b*c+d-", true, 4},
        {"%a+%%*%?", true, 2},  // '%%' is one item, '%?' a plain character
        {"[*?+-]", true, 0},    // quantifiers inside a set are characters
        {"[]*]+", true, 1},     // a set's first character may be ']'
        {"[^]]-x", true, 1},
        {"[%]]*", true, 1},
        {"(a)(b*)", true, 5},   // each bracket nests, and the '*'
        {"()x", true, 1},       // a position capture nests once
        {"%b()a*", true, 1},    // %b, %f and back references are no items
        {"%f[%w]a+", true, 1},
        {"(a)%1a*", true, 3},
        {"%b()*", true, 0},     // so a quantifier right after them is a plain character
        {"%f[%w]+", true, 0},
        {"(a)%1*", true, 2},
        {"^a*", true, 1},
        {"^*", true, 0},        // after the anchor, '*' is a plain character
        {"^*", false, 1},       // without anchors, '^' is an item that '*' quantifies
        {"a*$", true, 1},
        {"$*", true, 1},        // '$' not at the end is an item
        {"a*%", true, 1},       // counting stops at the malformed end
        {"a*[b", true, 1},
        {"a*%fx", true, 1},
        {"a*%bx", true, 1},
        {"a*\0b*", true, 1},   // the matcher stops at a zero byte
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PatternGuard::depth(c.pattern, c.anchors), c.depth) << c.pattern;
    }
    std::string many;
    for (int i = 0; i < 1000; ++i) {
        many += "a?";
    }
    EXPECT_EQ(PatternGuard::depth(many.c_str(), true), 1000);
}

TEST(PatternGuard, CallsBelowTheLimitGiveWhatTheStockLibraryGives) {
    lua_State* stock = luaL_newstate();
    luaL_openlibs(stock);
    DialectLua engine;
    // Results and error messages (with the caller's position and the function's name as
    // called) of calls that reach the library function, or fail in its argument checks.
    const char* cases[] = {
        "return string.find('hello world', 'o w')",
        "return string.find('hello world', '(o)%s(w)', 3)",
        "return string.find('a.b', '.', 1, true)",
        "return string.find(12345, 34)",
        "return ('x = 1'):match('(%w+)%s*=%s*(%d+)')",
        "return string.match('key=val', '()=()', -4)",
        "local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do t[#t + 1] = k .. v "
        "end return table.concat(t, ';')",
        "local n = 0 for w in string.gfind('one two three', '%a+') do n = n + 1 end return n",
        "return string.gsub('hello world', '(o)', '[%1]')",
        "return string.gsub('abc', '%w', {a = 1, b = true})",
        "return string.gsub('abc', '%w', function(c) return c:upper() end, 2)",
        "return string.gsub('abc', '', '-')",
        "return string.gsub('hello', '^h', 'H')",
        "return string.rep('a', 300):find(string.rep('a?', 199) .. 'a-$')",
        "return string.find('x', string.rep('(', 40) .. 'x' .. string.rep(')', 40))",
        "return string.find('x', '%')",
        "return string.find('x', 'x%')",  // never reaches the malformed end
        "return string.find('x', '[x')",
        "return string.match('x', '%f')",
        "return string.match('x', 'x%b')",
        "return string.match('x', '(x')",
        "return string.match('x', 'x)')",
        "return string.match('x', '(x)%2')",
        "return string.gsub('x', 'x', '%2')",
        "return string.gsub('x', 'x', '%1%0%%%a%')",
        "return string.gsub('xy', '(x)(y)', '%2%1%3')",
        "return string.gsub('xy', '(x)(y)', '%2%1', 1)",
        "return string.gsub('xy', 'x', 12)",
        "return string.gsub('xy', '(x', 'z')",
        "return string.find('xy', '(x')",
        "return string.find('xy', 'z(x')",
        "return string.find('xy', string.rep('()', 33))",
        "return string.match('xy', '(x)%1')",
        "return string.match('xx', '(x)%1')",
        "return string.match('xy', '%0')",
        "return string.gsub('x', 'x', {x = {}})",
        "return string.gsub('x', 'x', function() error('own', 0) end)",
        "return string.gsub('x', 'x', function() error('where') end)",
        "return pcall(string.find, 'x', '%')",
        "return string.find()",
        "return string.find('x')",
        "return string.find('x', {})",
        "return string.find('x', 'x', 'y')",
        "return ('x'):find({})",
        "local s = nil return s:find('x')",
        "return string.match({}, 'x')",
        "return string.gmatch('x')",
        "return string.gsub('x', 'x')",
        "return string.gsub('x', 'x', true)",
        "return string.gsub('x', 'x', true, 'n')",
        "return string.gsub('x', 'x', 'y', {})",
        "return string.gfind('x')",
    };
    for (const char* code : cases) {
        EXPECT_EQ(run(engine.state(), code), run(stock, code)) << code;
    }
    lua_close(stock);
}

TEST(PatternGuard, TooComplexPatternsFailInsteadOfOverflowing) {
    DialectLua lua;
    // Each function, called from the main thread and from a coroutine: a script error that
    // pcall catches, at the caller's position.
    const char* calls[] = {
        "string.find(s, p)",   "s:find(p, 1, false)", "string.match(s, p)",
        "string.gmatch(s, p)", "string.gfind(s, p)",  "string.gsub(s, p, '')",
    };
    for (const char* call : calls) {
        std::string code = std::string(
                               "local s, p = string.rep('a', 10), string.rep('a?', 1000000)"
                               " local function f() return ") +
                           call +
                           " end local ok, err = pcall(f) local cok, cerr = coroutine.resume("
                           "coroutine.create(f)) return ok, err, cok, cerr";
        EXPECT_EQ(lua.run(code),
                  "false,test:1: pattern too complex,false,test:1: pattern too complex")
            << call;
    }
    // The limit itself: one level more fails. A plain find reads no pattern.
    EXPECT_EQ(lua.run("local s = string.rep('a', 300) local ok, err = pcall(string.find, s, "
                      "string.rep('a?', 201)) return ok, err, s:find(string.rep('a?', 200))"),
              "false,pattern too complex,1,200");
    EXPECT_EQ(lua.run("return ('x' .. string.rep('a?', 1000000)):find(string.rep('a?', 1000000), "
                      "1, true)"),
              "2,2000001");
}
