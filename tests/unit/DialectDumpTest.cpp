// LuaDumpGlobals, LuaDumpObject / LuaDumpFile, LOG and _ALERT.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "DialectLua.h"
#include "TestApp.h"

namespace {

// Lua helpers for the tests: deep comparison of two values.
const char* kDeepEqual = R"lua(
local function same(a, b, seen)
  if type(a) ~= type(b) then return false end
  if type(a) ~= 'table' then return a == b or (a ~= a and b ~= b) end
  for k, v in pairs(a) do if not same(v, b[k]) then return false end end
  for k in pairs(b) do if a[k] == nil then return false end end
  return true
end
)lua";

}  // namespace

// Dumps a table of awkward strings, extreme numbers and odd keys, reloads the text as a chunk, and
// compares the result deeply against the original; same treats NaN as equal to NaN.
TEST(DialectDump, WritesAssignmentsThatRebuildTheTable) {
    DialectLua lua;
    std::string script = std::string(kDeepEqual) + R"lua(
local cfg = {
  name = 'quote " backslash \\ newline \n tab \t zero \0 bell \7 high \200\233',
  count = 42, ratio = 0.1, big = 2^60 + 1, tiny = -1e-300, zero = 0, inf = 1/0, ninf = -1/0,
  flags = {true, false, [10] = 'ten', [-1.5] = 'neg'},
  ['end'] = 'keyword key', ['two words'] = 2, [true] = 'bool key', [L'wide key'] = L'wide \233',
  nested = {deeper = {deepest = {'x'}}}, empty = {},
}
local text = LuaDumpObject(':string', 'cfg', cfg)
cfg.nan = 0/0
local nanText = LuaDumpObject(':string', 'n', cfg.nan)
local f = assert(loadstring(text .. ' return cfg'))
local copy = f()
cfg.nan = nil
return same(cfg, copy), copy.inf == math.huge, copy.ninf == -math.huge, 1/copy.zero, nanText
)lua";
    // The five results are joined with commas: "inf" shows zero came back as +0, since 1/-0 would
    // give -inf, and NaN is written as the expression 0/0.
    EXPECT_EQ(lua.run(script), "true,true,true,inf,n = 0/0\n");
}

TEST(DialectDump, LayoutIsSortedAndIndented) {
    DialectLua lua;
    // Numeric keys come first, then string keys in order ("a", "a b", "b"), then the wide-string
    // key; keys that are not names go in brackets, and each nesting level indents four more
    // spaces.
    EXPECT_EQ(
        lua.run("return LuaDumpObject(':string', 'cfg', {b = {1, 'two'}, a = true, [2] = 'x', "
                "[L'w'] = 1, ['a b'] = {}})"),
        "cfg = {\n"
        "    [2] = \"x\",\n"
        "    a = true,\n"
        "    [\"a b\"] = {},\n"
        "    b = {\n"
        "        [1] = 1,\n"
        "        [2] = \"two\",\n"
        "    },\n"
        "    [L\"w\"] = 1,\n"
        "}\n");
    // At an indent level above zero the object is a field of an enclosing constructor; a key
    // that is not a name is written in brackets (at level zero through _G).
    EXPECT_EQ(lua.run("return LuaDumpObject(':string', 'k', {1}, true, 1), "
                      "LuaDumpObject(':string', 'a key', 5)"),
              "    k = {\n        [1] = 1,\n    },\n,_G[\"a key\"] = 5\n");
    // Unsorted output holds the same fields.
    EXPECT_EQ(lua.run(std::string(kDeepEqual) +
                      "local t = {} for i = 1, 50 do t['k' .. i] = i end local text = "
                      "LuaDumpObject(':string', 't', t, false) return same(t, "
                      "loadstring(text .. ' return t')())"),
              "true");
}

// The setup gives t a self-cycle, a back reference from sub to t, a self reference in sub, and a
// function used as a key, alongside function, userdata and thread values.
TEST(DialectDump, MarksWhatCannotBeRebuilt) {
    DialectLua lua;
    const char* setup =
        "t = {name = 'n', f = print, u = io.stdout, co = coroutine.create(function() end), sub = "
        "{}} "
        "t.self = t t.sub.up = t t.sub.me = t.sub t[print] = 1 ";
    // Cycles are always comments; functions and other values only with write-all.
    EXPECT_EQ(lua.run(std::string(setup) + "return LuaDumpObject(':string', 't', t)"),
              "t = {\n"
              "    name = \"n\",\n"
              "    -- self = t (cycle)\n"
              "    sub = {\n"
              "        -- me = t.sub (cycle)\n"
              "        -- up = t (cycle)\n"
              "    },\n"
              "}\n");
    // The arguments after the value are sorted, indent level 0, no indent limit (-1), and
    // write-all.
    std::string all =
        lua.run(std::string(setup) + "return LuaDumpObject(':string', 't', t, true, 0, -1, true)");
    // With write-all, values that cannot be rebuilt appear as comments carrying their address, so
    // the text still loads, as the check below shows.
    EXPECT_NE(all.find("    -- f = function: 0x"), std::string::npos) << all;
    EXPECT_NE(all.find("    -- u = userdata: 0x"), std::string::npos) << all;
    EXPECT_NE(all.find("    -- co = thread: 0x"), std::string::npos) << all;
    EXPECT_NE(all.find("    -- [function: 0x"), std::string::npos) << all;
    EXPECT_EQ(
        lua.run(std::string(setup) + "return loadstring(LuaDumpObject(':string', 't', t, true, 0, "
                                     "-1, true) .. ' return t')().name"),
        "n");
    // The indent limit stops at a level; very deep nesting stops at the built-in limit.
    std::string limited =
        lua.run("return LuaDumpObject(':string', 'd', {a = {b = {c = 1}}, x = 1}, true, 0, 1)");
    // The rfind at position 0 is a starts-with check: with limit 1, table a becomes a single
    // comment line, while x at the same level is still written.
    EXPECT_EQ(limited.rfind("d = {\n    -- a = { ... } (table: 0x", 0), 0u) << limited;
    EXPECT_NE(limited.find(", below the indent limit)\n    x = 1,\n}\n"), std::string::npos)
        << limited;
    // A 300-deep chain with no explicit limit is cut at the built-in limit; the newlines are
    // counted with gsub, and the cut text must still compile.
    EXPECT_EQ(lua.run("local t = {} local p = t for i = 1, 300 do p.n = {} p = p.n end "
                      "local text = LuaDumpObject(':string', 't', t) "
                      "local _, n = text:gsub('\\n', '') return n, text:find('below the indent "
                      "limit') ~= nil, loadstring(text) ~= nil"),
              "301,true,true");
}

// LuaDumpFile is the same function as LuaDumpObject; a file handle passed in is written to but
// left open, so later writes follow the dump.
TEST(DialectDump, WritesToFilesAndNames) {
    DialectLua lua;
    TestApp app;
    std::string path = app.path("dump.lua");
    std::string script = "local f = assert(io.open('" + path +
                         "', 'w')) local ok = LuaDumpFile(f, 'v', {1}) f:write('-- after\\n') "
                         "f:close() return ok, rawequal(LuaDumpFile, LuaDumpObject)";
    EXPECT_EQ(lua.run(script), "true,true");
    EXPECT_EQ(app.readFile("dump.lua"), "v = {\n    [1] = 1,\n}\n-- after\n");
    // A path as the destination opens the file anew and replaces its contents.
    EXPECT_EQ(lua.run("return LuaDumpObject('" + path + "', 'w', 'x')"), "true");
    EXPECT_EQ(app.readFile("dump.lua"), "w = \"x\"\n");
    // A failed open returns false plus the message instead of raising, whereas a closed file or a
    // non-file destination raises an error, which is caught here with pcall.
    EXPECT_EQ(lua.run("return LuaDumpObject('" + app.path("no/such/dir/x") + "', 'w', 'x')"),
              "false,cannot open " + app.path("no/such/dir/x") + ": No such file or directory");
    EXPECT_EQ(lua.run("local f = io.tmpfile() f:close() return pcall(LuaDumpObject, f, 'w', 1)"),
              "false,attempt to use a closed file");
    EXPECT_EQ(lua.run("return pcall(LuaDumpObject, {}, 'w', 1)"),
              "false,bad argument #1 to '?' (FILE* expected, got table)");
}

// Globals are written as top-level statements in sorted order, _G appears only as a cycle comment,
// and functions such as print are left out by default.
TEST(DialectDump, GlobalsAreWrittenAsStatements) {
    DialectLua lua;
    std::string text = lua.run(
        "config = {level = 3, name = L'\\233'} answer = 42 "
        "return LuaDumpGlobals(':string')");
    EXPECT_NE(text.find("answer = 42\n"), std::string::npos);
    EXPECT_NE(text.find("config = {\n    level = 3,\n    name = L\"\xc3\xa9\",\n}\n"),
              std::string::npos);
    EXPECT_NE(text.find("-- _G = _G (cycle)\n"), std::string::npos);
    EXPECT_EQ(text.find("print"), std::string::npos);  // functions only with write-all
    EXPECT_LT(text.find("answer"), text.find("config"));
    // The text is a chunk that sets those globals again.
    DialectLua other;
    // A fresh state runs the text to check that it restores the globals, including the wide
    // string.
    EXPECT_EQ(other.run(text + "\nreturn answer, config.level, tostring(config.name)"),
              "42,3,\xc3\xa9");
}

// LOG behaves like print: it separates its arguments with tabs, honours __tostring, writes wide
// strings as UTF-8, and writes an empty line when called with no arguments.
TEST(DialectLog, WritesItsArgumentsLikePrint) {
    DialectLua lua;
    testing::internal::CaptureStdout();
    std::string result = lua.run(
        "LOG('a', 1, nil, L'\\233', true, setmetatable({}, {__tostring = "
        "function() return 'T' end})) LOG()");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, "");
    EXPECT_EQ(out, "a\t1\tnil\t\xc3\xa9\ttrue\tT\n\n");
    // LOG looks up the global tostring on each call, so a replacement that returns a non-string
    // raises print's error message.
    EXPECT_EQ(lua.run("local old = tostring tostring = function() return {} end "
                      "local ok, e = pcall(LOG, 1) tostring = old return ok, e"),
              "false,`tostring' must return a string to `print'");
    // Wide strings go through towstring instead, which must return a string as well.
    EXPECT_EQ(lua.run("local old = towstring towstring = function() return false end "
                      "local ok, e = pcall(LOG, L'x') towstring = old return ok, e"),
              "false,`tostring' must return a string to `print'");
    // _ALERT writes its argument to stderr with no newline, so the two calls run together.
    testing::internal::CaptureStderr();
    EXPECT_EQ(lua.run("_ALERT('alert ') _ALERT(L'\\233')"), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "alert \xc3\xa9");
}
