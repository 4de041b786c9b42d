// Wide strings: the value type, its conversions and operators, and the "wstring" library
// (checked against the "string" library on ASCII text, and on its own beyond ASCII).
#include <gtest/gtest.h>

#include <string>

#include "DialectLua.h"
#include "lua/dialect/WideString.h"

// Each pair gives the same text as UTF-8 bytes and as a UTF-16 literal, so fromUtf8 and toUtf8 are
// checked as inverses; the last character is above U+FFFF, so it takes two char16_t units (a
// surrogate pair) on the UTF-16 side and four bytes on the UTF-8 side.
TEST(DialectWideString, ConversionsRoundTrip) {
    EXPECT_EQ(WideString::fromUtf8("h\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"),
              std::u16string(u"h\u00e9\u20ac\U0001F600"));
    EXPECT_EQ(WideString::toUtf8(u"h\u00e9\u20ac\U0001F600"),
              "h\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    // Invalid bytes read as U+FFFD, one per byte; a lone surrogate has a three-byte form
    // that reads back as itself.
    EXPECT_EQ(WideString::fromUtf8("a\xff\xc3"), std::u16string(u"a\uFFFD\uFFFD"));
    std::u16string lone = u"x";
    // The surrogate is appended as a raw code unit because a u"" literal cannot hold an unpaired
    // surrogate on its own.
    lone += static_cast<char16_t>(0xD800);
    EXPECT_EQ(WideString::toUtf8(lone), "x\xed\xa0\x80");
    // The round trip shows that fromUtf8 keeps the three-byte surrogate form as one unit, whereas
    // the invalid bytes above each became U+FFFD.
    EXPECT_EQ(WideString::fromUtf8(WideString::toUtf8(lone)), lone);
}

TEST(DialectWideString, IsAValueTypeOfItsOwn) {
    DialectLua lua;
    // type reports 'wstring' both for a literal and for towstring's result, while a real userdata
    // such as io.stdout stays 'userdata'; type with no argument raises the usual argument error,
    // with '?' as the function name.
    EXPECT_EQ(lua.run("return type(L'a'), type(towstring('a')), type('a'), type(io.stdout), "
                      "select(2, pcall(type))"),
              "wstring,wstring,string,userdata,bad argument #1 to '?' (value expected)");
    // Equal contents are one value, however they were made; they work as table keys.
    EXPECT_EQ(
        lua.run("local a, b = L'key', towstring('k') .. L'ey' return rawequal(a, b), "
                "rawequal(a, wstring.sub(L'xkey', 2)), rawequal(a, wstring.char(107, 101, 121)), "
                "a == 'key', a ~= L'KEY'"),
        "true,true,true,false,true");
    // Both collections run while L'k' is stored as a key, and towstring('k') must still find that
    // slot. If it made a second key, pairs would count n = 2 instead of 1.
    EXPECT_EQ(
        lua.run("local t = {[L'k'] = 1} collectgarbage() collectgarbage() t[towstring('k')] = "
                "t[L'k'] + 1 local n = 0 for k, v in pairs(t) do n = n + 1 end return n, t[L'k']"),
        "1,2");
    // Interning keeps nothing alive: unused wide strings are collected, and made again.
    EXPECT_EQ(
        lua.run("local weak = setmetatable({}, {__mode = 'v'}) weak[1] = towstring('only here') "
                "weak[2] = L'a literal' .. 'x' weak[3] = wstring.rep(L'ab', 1000) "
                "collectgarbage() collectgarbage() "
                "return next(weak) == nil, rawequal(towstring('only here'), L'only here')"),
        "true,true");
}

TEST(DialectWideString, OperatorsAndConversions) {
    DialectLua lua;
    // A wstring on either side of .., or a number on one side, gives a wstring (see the last
    // type). tostring turns it back into UTF-8, and a plain string operand reappears byte for
    // byte, so it is read as UTF-8. 1.5 and 2 are written as Lua writes numbers.
    EXPECT_EQ(
        lua.run("return #L'abc', #L'', tostring(L'a' .. L'b'), tostring(L'a' .. 'b\xc3\xa9'), "
                "tostring('x' .. L'y'), tostring(L'n' .. 1.5), tostring(2 .. L'n'), "
                "type(L'a' .. 'b')"),
        "3,0,ab,ab\xc3\xa9,xy,n1.5,2n,wstring");
    // The expected order puts a prefix first (L'a' < L'ab'), the empty string before any other,
    // and a non-ASCII character after 'z'.
    EXPECT_EQ(
        lua.run("return L'a' < L'b', L'b' < L'a', L'ab' <= L'ab', L'a' < L'ab', L'b' > L'ab', "
                "L'\xc3\xa9' > L'z', L'' < L'a'"),
        "true,false,true,true,true,true,true");
    EXPECT_EQ(lua.run("return select(2, pcall(function() return L'a' .. {} end))"),
              "test:1: attempt to concatenate a table value");
    // Comparison does not mix a wstring with a string; the message calls the wstring userdata,
    // although type() reports 'wstring'.
    EXPECT_EQ(lua.run("return pcall(function() return L'a' < 'b' end)"),
              "false,test:1: attempt to compare userdata with string");
    // towstring: numbers with "%.14g", strings from UTF-8, other values as tostring shows them.
    EXPECT_EQ(
        lua.run("return tostring(towstring(0.1)), tostring(towstring(1e100)), "
                "tostring(towstring(2^53)), tostring(towstring(-0)), tostring(towstring(nil)), "
                "tostring(towstring(true)), tostring(towstring(setmetatable({}, {__tostring = "
                "function() return 'T' end})))"),
        "0.1,1e+100,9.007199254741e+15,-0,nil,true,T");
    // An explicit nil becomes L'nil' above, but calling towstring with no argument at all is an
    // error, as with type.
    EXPECT_EQ(lua.run("return select(2, pcall(towstring))"),
              "bad argument #1 to '?' (value expected)");
    // tostring gives UTF-8; a lone surrogate comes back unchanged.
    EXPECT_EQ(lua.run("local w = wstring.char(0x41, 0xD800, 0x42) return #tostring(w), "
                      "rawequal(towstring(tostring(w)), w), tostring(L'\\233t\\233')"),
              "5,true,\xc3\xa9t\xc3\xa9");
}

TEST(DialectWideString, LibraryTableAndMethods) {
    DialectLua lua;
    // The loop counts every key of wstring, so n = 15 means the table holds exactly the listed
    // names. The metatable check is what makes colon calls on any wstring reach these functions.
    EXPECT_EQ(
        lua.run("local names = {'byte', 'char', 'find', 'format', 'gfind', 'gmatch', 'gsub', "
                "'len', 'lower', 'match', 'rep', 'reverse', 'sub', 'upper', 'lualex'} local n = 0 "
                "for k in pairs(wstring) do n = n + 1 end for _, name in ipairs(names) do "
                "assert(type(wstring[name]) == 'function', name) end "
                "return n, rawequal(wstring.gfind, wstring.gmatch), "
                "rawequal(getmetatable(L'').__index, wstring), package.loaded.wstring == wstring"),
        "15,true,true,true");
    // byte(-1) counts from the end, giving 111 for the final 'o'. rep(2, 3) gives two copies with
    // nothing between them, so the extra 3 has no effect on the result.
    EXPECT_EQ(lua.run("local w = L'Hello' return tostring(w:sub(2)), w:len(), tostring(w:upper()), "
                      "w:byte(-1), tostring(w:rep(2, 3))"),
              "ello,5,HELLO,111,HelloHello");
    // Argument errors name 'wstring' as the expected type and the actual Lua type of the bad
    // value.
    EXPECT_EQ(lua.run("return select(2, pcall(wstring.len, {}))"),
              "bad argument #1 to '?' (wstring expected, got table)");
}

// Every library function against its "string" counterpart on ASCII text: the same results
// (wide strings read back with tostring) and the same error messages.
TEST(DialectWideString, BehavesLikeTheStringLibraryOnAscii) {
    DialectLua lua;
    // same calls string[name] with the original arguments and wstring[name] with every string
    // argument turned into a wstring by W; numbers, booleans and functions pass unchanged. Both
    // calls go through pcall, so error messages are compared as well. show marks string and
    // wstring results alike with 'w:', so they compare equal when their text matches. gmatch
    // returns an iterator, so it is compared separately by joining each pair of captures. The
    // pattern list includes malformed patterns ('%', '[a', '(a', '%bx', ...), so the errors must
    // match too.
    const char* script = R"lua(
local function W(v) if type(v) == 'string' then return towstring(v) end return v end
local function pack(...) return {n = select('#', ...), ...} end
local function show(r)
  local out = {}
  for i = 1, r.n do
    local v = r[i]
    if type(v) == 'wstring' then v = 'w:' .. tostring(v) elseif type(v) == 'string' then v = 'w:' .. v end
    out[#out + 1] = tostring(v)
  end
  return table.concat(out, '|')
end
local failures = {}
local function same(name, ...)
  local args = pack(...)
  local wide = {n = args.n}
  for i = 1, args.n do wide[i] = W(args[i]) end
  local a = show(pack(pcall(string[name], unpack(args, 1, args.n))))
  local b = show(pack(pcall(wstring[name], unpack(wide, 1, wide.n))))
  if a ~= b then failures[#failures + 1] = name .. '(' .. tostring(args[2]) .. '): ' .. a .. ' ~= ' .. b end
end
local subject = 'The quick (brown) fox, 42 jumps [over] the lazy dog.\n\tEnd%'
local patterns = {'', 'o', 'fox', '%a+', '%d+', '%s', '%p', '%w+%.', '%u%l*', '%x+', '%c', '^The', '^quick',
  'dog%.$', '.-o', '.*o', 'o+', 'x?', 'q.?u', '[aeiou]', '[^%a%s]+', '[%]]', '[a-f]+', '[]]', '[^]]+',
  '%((%a+)%)', '()fox()', '(%a+) (%a+)', '%b()', '%b[]', '%f[%a]%a+', '%f[%d]', '(o)(.)%2', '(%a)%1',
  '[%a-]', 'E', 'End%%$', '%', '[a', '(a', 'a)', '%1', '(()', '%bx', '%f', '%g', '[%', 'x*$'}
for _, p in ipairs(patterns) do
  same('find', subject, p)
  same('find', subject, p, 10)
  same('find', subject, p, -8)
  same('find', subject, p, 1, true)
  same('match', subject, p)
  same('match', subject, p, 20)
  same('gsub', subject, p, '<%0>')
  same('gsub', subject, p, '%1-', 2)
  same('gsub', subject, p, function(x) return x .. '!' end)
  same('gsub', subject, p, function() return false end)
  local a, b = {}, {}
  local ok1 = pcall(function() for x, y in string.gmatch(subject, p) do a[#a + 1] = tostring(x) .. tostring(y) end end)
  local ok2 = pcall(function() for x, y in wstring.gmatch(W(subject), W(p)) do b[#b + 1] = tostring(x) .. tostring(y) end end)
  if ok1 ~= ok2 or table.concat(a, ',') ~= table.concat(b, ',') then
    failures[#failures + 1] = 'gmatch(' .. p .. ')'
  end
end
same('gsub', 'abc', '%w', '%%%0%')
same('gsub', 'abc', '', '-')
same('gsub', 'abc', '%w', 7)
same('gsub', 'abc', '%w', true)
same('gsub', 'abc', '(%w)', function(x) return {} end)
same('gsub', 'abc', '%w', '%2')
for _, s in ipairs({'', 'a', 'Hello, World!', 'MiXeD 123 _'}) do
  same('upper', s) same('lower', s) same('reverse', s) same('len', s)
  same('rep', s, 3) same('rep', s, 0) same('rep', s, -1)
  for _, i in ipairs({-100, -3, -1, 0, 1, 2, 5, 100}) do
    same('sub', s, i) same('sub', s, 2, i) same('byte', s, i) same('byte', s, i, -1)
  end
end
same('byte', 'abc') same('byte', 'abc', 10, 1)
same('char', 72, 105) same('char') same('char', -1)
same('format', '%5.2f|%d|%5d|%-5d|%05d|%+d|%x|%X|%#x|%o|%u|%e|%E|%g|%G|%i|%%|%c', 3.14159, 42, 42,
  42, 42, 42, 255, 255, 255, 8, 7, 12345.678, 0.00012, 1e20, 1e-10, -7, 65)
same('format', '[%s][%10s][%-10s][%.2s][%5.1s][%s]', 'abc', 'abc', 'abc', 'abc', 'abc', 12)
same('format', '%q', 'a\nb"c\\d\re\0f')
same('format', '%s %s', 'x')
same('format', '%y', 1)
same('format', '%10.123f', 1)
same('format', '%------d', 1)
same('format', '%d', {})
same('format', 'no conversions')
return #failures == 0 and 'all same' or table.concat(failures, '\n')
)lua";
    // Any mismatch comes back as one line naming the function and its second argument (the
    // pattern, for find, match and gsub), so the assertion message shows which calls differ.
    EXPECT_EQ(lua.run(script), "all same");
}

TEST(DialectWideString, WorksOnSixteenBitCharacters) {
    DialectLua lua;
    // Lengths and positions count 16-bit characters; a character outside the BMP is two.
    EXPECT_EQ(
        lua.run("local w = L'\xc3\xa9t\xc3\xa9 \xe2\x82\xac\xf0\x9f\x98\x80!' return #w, "
                "w:find(L'\xe2\x82\xac'), w:byte(1), w:byte(6), w:byte(7), tostring(w:sub(-1)), "
                "tostring(w:reverse():sub(2, 3):reverse())"),
        "8,5,233,55357,56832,!,\xf0\x9f\x98\x80");
    // Case mapping and classes beyond ASCII.
    EXPECT_EQ(
        lua.run(
            "return tostring(L'\xc3\xa9t\xc3\xa9 \xce\xb1\xce\xb2 \xd0\xb4\xd0\xb0':upper()), "
            "tostring(L'\xc3\x89T\xc3\x89':lower()), tostring(L'\xc3\xa9t\xc3\xa9, \xe4\xb8\xad!'"
            ":gsub('%a', '*')), (L'a\xe3\x80\x80"
            "b'):find('%s'), (L'\xc3\xa9'):find('%u'), "
            "(L'\xc3\x89'):find('%u')"),
        "\xc3\x89T\xc3\x89 \xce\x91\xce\x92 \xd0\x94\xd0\x90,\xc3\xa9t\xc3\xa9,***, *!,2,nil,1,1");
    // %5s pads the one-character wide argument with four spaces and %-4s pads with three, so
    // widths count characters rather than UTF-8 bytes; a plain string argument is read as UTF-8;
    // %c takes a 16-bit value; %q escapes the quote and leaves the non-ASCII character as it is.
    EXPECT_EQ(
        lua.run("return tostring(wstring.format('%s=%5s|%-4s|%c', L'\xc3\xa9', L'\xe2\x82\xac', "
                "'\xc3\xa9', 0x4E2D)), tostring(wstring.format('%q', L'\xc3\xa9\"'))"),
        "\xc3\xa9=    \xe2\x82\xac|\xc3\xa9   |\xe4\xb8\xad,\"\xc3\xa9\\\"\"");
    // 65536 is one past the largest 16-bit value, so wstring.char rejects it. In format the format
    // string is argument #1, so the bad %c value is #2.
    EXPECT_EQ(lua.run("return select(2, pcall(wstring.char, 65536)), "
                      "select(2, pcall(wstring.format, '%c', -1))"),
              "bad argument #1 to '?' (invalid value),bad argument #2 to '?' (invalid value)");
    // A pattern that nests too deeply fails cleanly.
    EXPECT_EQ(
        lua.run("return tostring((wstring.gsub(L'hello', '(o)', {[L'o'] = 0, o = 1}))), "
                "select(2, pcall(wstring.find, string.rep('a', 300), string.rep('a?', 300)))"),
        "hell0,pattern too complex");
}

TEST(DialectWideString, LualexSplitsWideTextIntoLuaTokens) {
    DialectLua lua;
    // lualex returns the kind, the token text and the position to resume from; the loop stops on
    // nil (an error) or 'eof' and records that position. The outer literal's \233 escape is
    // already one character in src, so the token shows that character rather than the escape. src
    // is 34 characters, a newline and 36 more, 71 in all, so eof comes at 72, and the comment
    // token ends before the newline.
    const char* script = R"lua(
local src = L"local x = 0x1F .. [[long]] -- note\nif x ~= 'a\\'b' then f(L'\233', ...) end"
local out, pos = {}, 1
while true do
  local kind, text, nextpos = wstring.lualex(src, pos)
  if kind == nil or kind == 'eof' then out[#out + 1] = tostring(kind) .. '@' .. nextpos break end
  out[#out + 1] = kind .. ':' .. tostring(text)
  pos = nextpos
end
return table.concat(out, ' ')
)lua";
    EXPECT_EQ(lua.run(script),
              "keyword:local name:x op:= number:0x1F op:.. string:[[long]] comment:-- note "
              "keyword:if name:x op:~= string:'a\\'b' keyword:then name:f op:( wstring:L'\xc3\xa9' "
              "op:, op:... op:) keyword:end eof@72");
    // Position 4 is the space; it is skipped, and 5, where the opening quote sits, is returned
    // with the message.
    EXPECT_EQ(lua.run("return wstring.lualex(L'x = \"abc', 4)"), "nil,unfinished string,5");
    // A plain string source is accepted too; the two leading spaces are skipped, so the unfinished
    // comment is reported at 3.
    EXPECT_EQ(lua.run("return wstring.lualex('  --[[ open', 1)"), "nil,unfinished long comment,3");
    // A start beyond the end still gives eof with empty text, at position 3, one past the two
    // characters, not the 10 passed in.
    EXPECT_EQ(lua.run("local k, t, n = wstring.lualex(L'ab', 10) return k, #t, n"), "eof,0,3");
}
