// The source translation: `continue`, wide literals, what stays untouched, line numbers and
// messages, and the transparency proof on a corpus of real Lua 5.1 code.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
}

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DialectLua.h"
#include "lua/dialect/DialectTranslator.h"
#include "lua/dialect/ScriptDialect.h"

namespace {

// Translates under the chunk name "t" and returns the text, or the message after "error: ", so
// success and failure both compare as strings.
std::string translated(const std::string& source) {
    std::string out;
    std::string error;
    if (!ScriptDialect::translate(source, "t", out, error)) {
        return "error: " + error;
    }
    return out;
}

// Counts newline characters. A translation must keep this count so that the interpreter's line
// numbers stay the author's.
std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

struct Case {
    const char* name;
    const char* source;
    const char* expected;
};

}  // namespace

TEST(DialectContinue, SkipsToTheNextIterationInEveryKindOfLoop) {
    // Worked case, fresh locals: passes 1, 3 and 4 keep closures over k = 10, 30 and 40, summing
    // to 80. That holds only if each pass has its own k even with the body wrapped.
    const Case cases[] = {
        {"numeric for",
         "local t = {} for i = 1, 6 do if i % 2 == 0 then continue end t[#t+1] = i end "
         "return table.concat(t, ' ')",
         "1 3 5"},
        {"generic for",
         "local t = {} for _, v in ipairs{'a','b','c'} do if v == 'b' then continue end "
         "t[#t+1] = v end return table.concat(t)",
         "ac"},
        {"while",
         "local i, s = 0, '' while i < 5 do i = i + 1 if i == 3 then continue end s = s .. i end "
         "return s",
         "1245"},
        {"repeat goes to the condition",
         "local i, s = 0, '' repeat i = i + 1 local last = i >= 5 if i == 2 then continue end "
         "s = s .. i until last return s",
         "1345"},
        {"continue as the body's last statement",
         "local n = 0 for i = 1, 3 do n = n + i continue end return n", "6"},
        {"with a semicolon",
         "local n = 0 for i = 1, 4 do if i > 2 then continue; end n = n + i end return n", "3"},
        {"inside else, elseif and do blocks",
         "local s = '' for i = 1, 6 do if i == 1 then s = s .. 'a' elseif i == 2 then do continue "
         "end "
         "else if i > 4 then continue else s = s .. i end end s = s .. '.' end return s",
         "a.3.4."},
        {"break before, inside and after the first continue's statement",
         "local s = '' for i = 1, 10 do if i == 9 then break end if i == 7 then break elseif i % 2 "
         "== 0 "
         "then continue end s = s .. i if i == 100 then break end end return s",
         "135"},
        {"break after continue in a while loop",
         "local i, s = 0, '' while true do i = i + 1 if i % 2 == 1 then continue end if i > 6 then "
         "break "
         "end s = s .. i end return s",
         "246"},
        {"break in a repeat loop with continue",
         "local i, s = 0, '' repeat i = i + 1 if i == 2 then continue end if i == 4 then break end "
         "s = s .. i until false return s",
         "13"},
        {"nested loops continue their own loop",
         "local s = '' for i = 1, 3 do if i == 2 then continue end for j = 1, 3 do if j == 2 then "
         "continue end if j == 3 then break end s = s .. i .. j end s = s .. ';' end return s",
         "11;31;"},
        {"a function inside the loop has its own loops",
         "local s = '' for i = 1, 2 do local f = function() for j = 1, 3 do if j == 2 then "
         "continue end "
         "s = s .. j end end f() if i == 1 then continue end s = s .. '|' end return s",
         "1313|"},
        {"fresh locals for closures on each pass",
         "local fs = {} for i = 1, 4 do local k = i * 10 if i == 2 then continue end fs[#fs+1] = "
         "function() return k end end return fs[1]() + fs[2]() + fs[3]()",
         "80"},
        {"return from inside the wrapped part",
         "local function f() for i = 1, 5 do if i < 3 then continue end return i end end return "
         "f()",
         "3"},
        {"varargs stay reachable",
         "local function f(...) local n = 0 for i = 1, select('#', ...) do "
         "if i == 2 then continue end n = n + select(i, ...) end return n end "
         "return f(1, 20, 3)",
         "4"},
        {"loops in the head of a loop",
         "local s = '' for i = 1, (function() local n = 0 for k = 1, 3 do "
         "if k == 2 then continue end n = n + 1 end return n end)() do "
         "s = s .. i end return s",
         "12"},
    };
    DialectLua lua;
    for (const Case& c : cases) {
        // A failing case prints its name and its translated text.
        EXPECT_EQ(lua.run(c.source), c.expected) << c.name << "\n" << translated(c.source);
        // Every case must also translate to exactly as many lines as its source.
        EXPECT_EQ(lines(translated(c.source)), lines(c.source)) << c.name;
    }
}

TEST(DialectContinue, RepeatConditionSeesTheBodyLocalsItMay) {
    DialectLua lua;
    // Locals declared before the statement with the first `continue` stay visible to `until`.
    EXPECT_EQ(
        lua.run("local n = 0 repeat local done = n >= 3 n = n + 1 if n == 2 then continue end "
                "local unused = 1 until done return n"),
        "4");
    // A local declared after that point would be out of reach: rejected with its line.
    EXPECT_EQ(lua.loadError("repeat\n if a then continue end\n local y = 1\nuntil y"),
              "test:4: 'until' condition uses local 'y' declared after 'continue'");
    // In a multiple declaration the second name, g, is tracked as well, and the line is 1 because
    // the whole loop is on one line.
    EXPECT_EQ(lua.loadError("repeat if a then continue end local f, g = 1, 2 until x + g"),
              "test:1: 'until' condition uses local 'g' declared after 'continue'");
    // A local function declared after continue counts as a local too.
    EXPECT_EQ(lua.loadError("repeat if a then continue end local function y() end until y()"),
              "test:1: 'until' condition uses local 'y' declared after 'continue'");
    // Field names and keys that only look like those locals are fine, as is a condition that
    // has ended before the next statement uses the name.
    EXPECT_EQ(
        lua.loadError("repeat if a then continue end local y = 1 until t.y or t:y() or {y = 1}\n"
                      "y = 2"),
        "loaded");
    // In a constructor a bare y is a value that reads the local, unlike the key in {y = 1} above.
    EXPECT_EQ(lua.loadError("repeat if a then continue end local y = 1 until {y}"),
              "test:1: 'until' condition uses local 'y' declared after 'continue'");
}

TEST(DialectContinue, MisplacedContinueIsASyntaxErrorWithItsLine) {
    DialectLua lua;
    // Outside any loop the message uses the "=test" chunk name without its '='.
    EXPECT_EQ(lua.loadError("continue"), "test:1: no loop to continue");
    EXPECT_EQ(lua.loadError("local x = 1\n\nif x then continue end", "@scripts/a.lua"),
              "scripts/a.lua:3: no loop to continue");
    // A function body starts afresh: the for around it does not make continue valid inside the
    // function.
    EXPECT_EQ(lua.loadError("for i = 1, 2 do\n  local f = function()\n    continue\n  end\nend"),
              "test:3: no loop to continue");
    // The error names the token after continue and that token's line, 3, not the line of continue.
    EXPECT_EQ(lua.loadError("while x do\n  continue\n  x = 1\nend"),
              "test:3: 'continue' must be the last statement of its block near 'x'");
    // An empty statement after 'continue;' also counts as a following statement.
    EXPECT_EQ(lua.loadError("while x do continue; ; end"),
              "test:1: 'continue' must be the last statement of its block near ';'");
    // A statement on the next line that starts with '(' follows a `continue` statement.
    EXPECT_EQ(lua.loadError("while x do continue\n(f)() end"),
              "test:2: 'continue' must be the last statement of its block near '('");
    // The loaders leave the message for the caller; loadstring's default chunk name.
    EXPECT_EQ(lua.run("return select(2, loadstring('continue'))"),
              "[string \"continue\"]:1: no loop to continue");
}

TEST(DialectContinue, PlainLuaUsesOfTheWordKeepTheirMeaning) {
    const char* sources[] = {
        "local continue = 1 return continue",
        "local t = {continue = 1} t.continue = t.continue + 1 return t.continue, t['continue']",
        "continue = 5 continue, x = 6, 7 return continue",
        "local t = {1; continue = 2} return t.continue",
        "local function continue(x) return x end return continue(3), continue 'a', continue{}",
        "local continue = {v = 4} function continue:get() return self.v end return continue:get(), "
        "continue.v, continue['v']",
        "for continue = 1, 2 do x = continue end return x",
        "for i = 1, 1 do local t = {} t.continue = 1 function t.continue() return 9 end y = "
        "t.continue() end return y",
        "local s = 'continue' -- continue\n return s .. [[continue]] .. [==[ continue ]==]",
        "local continue = {} continue[1] = 2 return continue[1]",
        "return (function(continue) return continue end)(8)",
        "local t = {f = function() return 1 end} local continue = t continue.f() return 0",
    };
    DialectLua lua;
    for (const char* source : sources) {
        // translate must hand back each source byte for byte, because continue here is a name,
        // field, key or parameter, never the statement.
        EXPECT_EQ(translated(source), source);
        // run is called a second time only to print the result when the check fails.
        EXPECT_EQ(lua.run(source).find("error"), std::string::npos)
            << source << ": " << lua.run(source);
    }
}

// In the expected text, everything from the statement holding the first continue to the end of the
// body is wrapped in repeat ... until true, so continue becomes a break out of that single pass. A
// break inside the wrapped part first sets __qmd_brk, and the test after until true then breaks
// the real loop. A break before the wrapped part stays as written, and all added words go on
// existing lines.
TEST(DialectContinue, TranslationKeepsEveryLineInPlace) {
    // The scheme, on a loop that breaks and continues.
    EXPECT_EQ(
        translated("while a do\n  if b then break end\n  if c then\n    continue\n  end\n  if d "
                   "then break end\nend"),
        "while a do\n  if b then break end\n  local __qmd_brk = false repeat if c then\n    "
        "break\n  end\n  if d then __qmd_brk = true break end\n until true if __qmd_brk then "
        "break end end");
    // Runtime errors and line numbers from debug info point at the author's lines.
    DialectLua lua;
    EXPECT_EQ(lua.run("local s = ''\nfor i = 1, 2 do\n  if i == 1 then\n    continue\n  end\n"
                      "  s = s .. debug.getinfo(1, 'l').currentline\nend\nrepeat\n  local x = "
                      "L\"a\\\n\"\n  if x then continue end\nuntil true\nreturn s .. ',' .. "
                      "debug.getinfo(1, 'l').currentline"),
              "6,13");
    EXPECT_EQ(lua.run("for i = 1, 2 do\n  if i == 1 then continue end\nend\nlocal w = L'x'\n"
                      "error('here')"),
              "run error: test:5: here");
}

TEST(DialectContinue, ScannerFollowsTheInterpretersLexicalRules) {
    // None of these hold the statement or a literal, whatever they look like.
    const char* sources[] = {
        "while x do local s = \"\\\"; continue\" end",
        "while x do local s = '\\\\' local t = 'continue' end",
        "while x do local s = [[\ncontinue\n]] end",
        "while x do local s = [==[ ]] continue ]=] ]==] end",
        "while x do --[[ continue\n ]] end",
        "while x do --[==[\ncontinue ]] ]==] end",
        "while x do -- continue\n end",
        "while x do --[=x continue\n end",
        "while x do local s = \"a\\\ncontinue\" end",
        "local y = xL\"a\" local z = L \"b\" local w = t.L'c'",
        "x = 0x1L\"a\" y = 1e+L'b'",
    };
    for (const char* source : sources) {
        std::string out = translated(source);
        // The source with t.L'c' is the one case that changes, so it is checked by pieces.
        if (std::string(source).find("t.L'c'") != std::string::npos) {
            // A wide literal is recognised wherever L stands right before a quote.
            EXPECT_NE(out.find("t.(('c'):__wide())"), std::string::npos) << out;
            // xL is a single name, and L followed by a space is an ordinary call of L, so neither
            // is a wide literal.
            EXPECT_NE(out.find("xL\"a\""), std::string::npos);
            EXPECT_NE(out.find("L \"b\""), std::string::npos);
        } else {
            // In the last source the interpreter reads 0x1L and 1e+L as single numerals, so the L
            // in them is no prefix.
            EXPECT_EQ(out, source);
        }
    }
    // Lexical errors in plain code are the interpreter's own.
    DialectLua lua;
    EXPECT_EQ(lua.loadError("for i = 1, 2 do continue end\nx = 'abc"),
              "test:2: unfinished string near '<eof>'");
    // The same holds for the nested long bracket that Lua 5.1 rejects.
    EXPECT_EQ(lua.loadError("while x do continue end\nx = [[ [[ ]]"),
              "test:2: nesting of [[...]] is deprecated near '['");
    std::string out;
    std::string error;
    // translate itself checks long strings. It fails with the chunk name passed in, "f", and the
    // line where the string opens.
    EXPECT_FALSE(ScriptDialect::translate("while x do continue end\nx = [==[ ", "f", out, error));
    EXPECT_EQ(error, "f:2: unfinished long string");
}

TEST(DialectWideLiteral, BecomesAWideStringValue) {
    DialectLua lua;
    // \233 is taken as a code point and stored as UTF-8. #w is 5, counting characters rather than
    // bytes, and the value equals the literal written with raw UTF-8.
    EXPECT_EQ(
        lua.run("local w = L\"h\\233llo\" return type(w), #w, tostring(w), w == L'h\xc3\xa9llo'"),
        "wstring,5,h\xc3\xa9llo,true");
    EXPECT_EQ(lua.run("return #L\"\\0\\n\\\"\\\\\\\n\", #L'', L'\xf0\x9f\x98\x80':len()"), "5,0,2");
    // String methods work on wide values, and tostring can be called on a literal without
    // parentheses.
    EXPECT_EQ(lua.run("return L\"a\":upper(), tostring L'b', (L'x'):rep(2)"), "A,b,xx");
    // The literal keeps working where the chunk's environment has no globals at all.
    EXPECT_EQ(lua.run("local f = loadstring('return L\"x\" .. 1') setfenv(f, {}) return f()"),
              "x1");
    // Decimal escapes take at most three digits: \200 becomes the two UTF-8 bytes \195\136, while
    // \065 and the 9 after it pass through unchanged. The literal turns into a plain string with a
    // :__wide() call.
    EXPECT_EQ(translated("x = L\"\\200a\\0659\""), "x = ((\"\\195\\136a\\0659\"):__wide())");
    // In \2003 the fourth digit is a plain character after the escape.
    EXPECT_EQ(translated("x = L\"\\2003\""), "x = ((\"\\195\\1363\"):__wide())");
}

TEST(DialectWideLiteral, BadLiteralsAreSyntaxErrors) {
    struct Bad {
        const char* source;
        const char* message;
    };
    const Bad cases[] = {
        {"x = L\"abc", "test:1: unfinished wide string near 'L\"abc'"},
        {"x = L'abc\ny = 1", "test:1: unfinished wide string near 'L'abc'"},
        {"x = 1\nx = L\"\\300\"", "test:2: escape sequence too large in wide string near 'L\"'"},
        {"x = L\"a\xff\"", "test:1: invalid UTF-8 in wide string near 'L\"a'"},
        {"x = L\"\n\xc3\"", "test:1: unfinished wide string near 'L\"'"},
        {"x = L\"\\\n\xc3(\"", "test:2: invalid UTF-8 in wide string near 'L\"\\'"},
        {"x = L\"\xc0\xaf\"", "test:1: invalid UTF-8 in wide string near 'L\"'"},      // overlong
        {"x = L\"\xed\xa0\x80\"", "test:1: invalid UTF-8 in wide string near 'L\"'"},  // surrogate
        {"x = L\"\xf4\x90\x80\x80\"",
         "test:1: invalid UTF-8 in wide string near 'L\"'"},                       // > U+10FFFF
        {"x = L\"\xe2\x82\"", "test:1: invalid UTF-8 in wide string near 'L\"'"},  // cut off
        {"x = L\"\\\xff\"", "test:1: invalid UTF-8 in wide string near 'L\"\\'"},
    };
    DialectLua lua;
    for (const Bad& c : cases) {
        // Each message has the chunk:line: ... near form. The line is where the failing character
        // sits, so an escaped newline before it moves the line to 2.
        EXPECT_EQ(lua.loadError(c.source), c.message) << c.source;
    }
}

TEST(DialectTranslator, ChunkIdsMatchTheInterpreters) {
    const char* names[] = {
        "=stdin",
        "@short.lua",
        "@/a/very/long/path/that/does/not/fit/into/the/eighty/bytes/that/the/"
        "interpreter/gives/a/name/in/an/error.lua",
        "=a name that is much longer than the eighty bytes that a syntax error "
        "message gives the name of a chunk",
        "x = 1",
        "first line\nsecond line",
        "a source text that is longer than the room in a chunk id for it, which is "
        "eighty bytes"};
    // A stock state with no libraries is enough, since only the loader is used.
    lua_State* L = luaL_newstate();
    for (const char* name : names) {
        ASSERT_NE(luaL_loadbuffer(L, "x = = 1", 7, name), 0);
        std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        EXPECT_EQ(message.substr(0, message.find(":1:")), DialectTranslator::chunkId(name)) << name;
    }
    lua_close(L);
}

namespace {

// This is a lua_dump writer: each piece is appended to the std::string passed as out, and
// returning 0 tells lua_dump to go on.
int appendChunk(lua_State*, const void* p, size_t size, void* out) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
    return 0;
}

// Turns a load status into the dumped bytes of the loaded function, or "error: " plus the message.
// Either way the pushed value is popped.
std::string compiled(lua_State* L, int status) {
    if (status != 0) {
        std::string message = std::string("error: ") + lua_tostring(L, -1);
        lua_pop(L, 1);
        return message;
    }
    std::string chunk;
    lua_dump(L, appendChunk, &chunk);
    lua_pop(L, 1);
    return chunk;
}

}  // namespace

// The pure-Lua modules of Penlight: real Lua 5.1 code written elsewhere. Each file goes
// through the full scan (a trailing comment with the word "continue" defeats the quick check)
// and must come out unchanged and compile, through the dialect's loader, to the same chunk -
// code, constants, line information and names - as the stock loader makes of the original.
TEST(DialectTranslator, LeavesRealLuaCodeExactlyAsItIs) {
    const std::string dir = "/usr/share/lua/5.1/pl/";
    DIR* d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr) << "lua-penlight is not installed (see setup.sh)";
    std::vector<std::string> files;
    while (dirent* entry = readdir(d)) {
        std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lua") == 0) {
            files.push_back(name);
        }
    }
    closedir(d);
    // Thirty or more files are required, so an empty or partial install cannot pass with nothing
    // checked.
    ASSERT_GE(files.size(), 30u);
    DialectLua lua;
    lua_State* L = lua.state();
    for (const std::string& file : files) {
        std::ifstream in(dir + file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The newline before the comment keeps it off the file's last line.
        std::string source = text.str() + "\n-- continue";
        // With the word added, the quick check says extensions may be present, so the full scan
        // runs.
        ASSERT_TRUE(DialectTranslator::mayUseExtensions(source.data(), source.size()));
        DialectTranslator translator;
        ASSERT_EQ(translator.translate(source.data(), source.size(), file),
                  DialectTranslator::Result::Ok)
            << file << ": " << translator.message();
        // The scan must find nothing to rewrite in plain Lua.
        EXPECT_FALSE(translator.changed()) << file;
        std::string chunkname = "@" + file;
        // Both loads use the same state and the same '@' chunk name, so any difference in the
        // dumps comes from the loaders.
        std::string stock =
            compiled(L, luaL_loadbuffer(L, source.data(), source.size(), chunkname.c_str()));
        std::string dialect =
            compiled(L, ScriptDialect::load(L, source.data(), source.size(), chunkname.c_str()));
        // The stock load must succeed, or the comparison would be between two error texts.
        ASSERT_EQ(stock.rfind("error", 0), std::string::npos) << file << ": " << stock;
        // EXPECT_TRUE prints only the file name on failure instead of two binary chunks.
        EXPECT_TRUE(stock == dialect) << file;
    }
}

// Damaged and odd source: random edits of real code, with dialect pieces mixed in. Loading
// never fails in any other way than with a message, and a translation keeps every line.
TEST(DialectTranslator, SurvivesMangledSource) {
    std::ifstream in("/usr/share/lua/5.1/pl/List.lua", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string original = text.str();
    // The file must be present and over 1000 bytes, so the edit positions below have text to work
    // on.
    ASSERT_GT(original.size(), 1000u);
    const char* pieces[] = {"continue ", "L\"",    "L'",     "\"",        "'",
                            "[[",        "]]",     "[=[",    "--[[",      "\n",
                            "\\",        "end ",   "until ", "repeat ",   "do ",
                            "(",         ")",      "{",      "}",         "\xc3",
                            "local ",    "break ", ";",      "function ", "for i=1,2 do "};
    DialectLua lua;
    lua_State* L = lua.state();
    // A fixed seed with a linear congruential step, using the bits above 16, makes every run apply
    // the same 400 sets of edits.
    unsigned seed = 12345;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int round = 0; round < 400; ++round) {
        std::string source = original;
        for (int edit = 0; edit < 8; ++edit) {
            std::size_t at = next(static_cast<unsigned>(source.size()));
            // A third of the edits erase up to 19 bytes at a random spot, with erase stopping at
            // the end of the string. The rest insert one of the pieces.
            if (next(3) == 0) {
                source.erase(at, next(20));
            } else {
                source.insert(at, pieces[next(sizeof pieces / sizeof pieces[0])]);
            }
        }
        DialectTranslator translator;
        DialectTranslator::Result result =
            translator.translate(source.data(), source.size(), "mangled");
        // Only a changed translation has its own output, and its line count must match the damaged
        // source.
        if (translator.changed()) {
            EXPECT_EQ(lines(translator.output()), lines(source)) << round;
        }
        if (result != DialectTranslator::Result::Ok) {
            // A failed translation's message must start with the chunk name "mangled" as given.
            EXPECT_EQ(translator.message().rfind("mangled:", 0), 0u) << translator.message();
        }
        // Loading through the dialect pushes either the function or an error message, one value
        // that is popped after the check.
        int status = ScriptDialect::load(L, source.data(), source.size(), "=mangled");
        EXPECT_TRUE(status == 0 || lua_isstring(L, -1)) << round;
        lua_pop(L, 1);
    }
}
