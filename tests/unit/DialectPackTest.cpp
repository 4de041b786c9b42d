// string.pack and string.unpack: byte layouts, round trips, wide strings and bad input.
#include <gtest/gtest.h>

#include <string>

#include "DialectLua.h"
#include "lua/dialect/BinaryPack.h"

TEST(DialectPack, FormatItemsAreReadOneByOne) {
    BinaryPack format("<i3 wz>B0 =d", 12);
    BinaryPack::Item item;
    // '<' sets little-endian order before the first item, and i3 comes back with count 3; order()
    // reports the order in force for the item last returned.
    ASSERT_TRUE(format.next(item));
    EXPECT_EQ(item.letter, 'i');
    EXPECT_EQ(item.count, 3u);
    EXPECT_EQ(format.order(), BinaryPack::Order::Little);
    ASSERT_TRUE(format.next(item));
    // The space is skipped, and 'w' is no item of its own: it only marks the z after it as wide.
    EXPECT_EQ(item.letter, 'z');
    EXPECT_TRUE(item.wide);
    ASSERT_TRUE(format.next(item));
    // '>' switches to big-endian, and the explicit count 0 comes back as 0.
    EXPECT_EQ(item.letter, 'B');
    EXPECT_EQ(item.count, 0u);
    EXPECT_EQ(format.order(), BinaryPack::Order::Big);
    ASSERT_TRUE(format.next(item));
    // '=' returns to the machine's native order.
    EXPECT_EQ(item.letter, 'd');
    EXPECT_EQ(format.order(), BinaryPack::nativeOrder());
    // Once the format is used up, next returns false and error() stays null, since nothing in the
    // format was malformed.
    EXPECT_FALSE(format.next(item));
    EXPECT_EQ(format.error(), nullptr);
}

// A count after a letter repeats the item: in '<b3 B0 z2', b3 takes three values, B0 takes none
// and z2 takes two.
TEST(DialectPack, WritesTheDocumentedLayouts) {
    DialectLua lua;
    // hex writes every byte as two lowercase digits, so the expected text pins down exact sizes
    // and byte order; the outer parentheses drop gsub's count.
    const char* script = R"lua(
local function hex(s) return (s:gsub('.', function(c) return string.format('%02x', c:byte()) end)) end
return hex(string.pack('<bBhHiI', -1, 255, -2, 65535, -3, 4294967295)),
       hex(string.pack('>hI', 258, 16909060)),
       hex(string.pack('<f>d', 1.5, -2)),
       hex(string.pack('<zpPs', 'ab', 'c', 'de', 'f')),
       hex(string.pack('<wz>wp', L'\233A', wstring.char(0x20AC))),
       hex(string.pack('<wPws', 'x', 7)),
       hex(string.pack('<b3 B0 z2', 1, 2, 3, 'a', 'b')),
       hex(string.pack('<i', 7.9)) .. hex(string.pack('<i', -7.9)),
       string.pack('=H', 1) == string.pack('H', 1), #string.pack('')
)lua";
    // The last two values check that '=' and no order letter give the same bytes, and that an
    // empty format packs to an empty string.
    EXPECT_EQ(lua.run(script),
              "fffffefffffffdffffffffffffff,010201020304,0000c03fc000000000000000,"
              "6162000163020064650100000066,e900410000000120ac,01007800010000003700,"
              "01020361006200,07000000f9ffffff,true,0");
}

TEST(DialectPack, UnpackReadsBackWhatPackWrote) {
    DialectLua lua;
    // After the values comes the next position: the items take 1+1+2+2+4+4 = 14 bytes, so it is
    // 15.
    EXPECT_EQ(
        lua.run("return string.unpack('<bBhHiI', string.pack('<bBhHiI', -128, 200, -32768, 40000, "
                "-2147483648, 4294967295))"),
        "-128,200,-32768,40000,-2147483648,4294967295,15");
    // A 300-byte string fits 's', whose length prefix is wider than the one byte of 'p'. n == #s +
    // 1 shows that reading stopped exactly at the end.
    EXPECT_EQ(
        lua.run("local s = string.pack('>d f z p P s', 0.1, 0.5, 'zero', 'short', 'mid', "
                "string.rep('x', 300)) local d, f, z, p, P, l, n = string.unpack('>d f z p P s', "
                "s) return d == 0.1, f, z, p, P, #l, n == #s + 1"),
        "true,0.5,zero,short,mid,300,true");
    // Wide items come back as wstring values even from plain string input, and a wide 's' item
    // keeps the zero byte inside 'b\0c'.
    EXPECT_EQ(lua.run("local s = string.pack('<wz>wp=wPws', L'\\233t\\233', L'a', L'', 'b\\0c') "
                      "local a, b, c, d = string.unpack('<wz>wp=wPws', s) "
                      "return type(a), tostring(a), tostring(b), #c, #d, d == towstring('b\\0c')"),
              "wstring,\xc3\xa9t\xc3\xa9,a,0,3,true");
    // A start position, and the position after the items for the next call.
    EXPECT_EQ(lua.run("local s = string.pack('<hh', 1, 2) return string.unpack('<h', s, 3), "
                      "string.unpack('<h', s, -2)"),
              "2,2,5");
    // 'z3' reads three zero-terminated strings from 5 bytes, the third of them empty, and the next
    // position is 6.
    EXPECT_EQ(lua.run("return string.unpack('z3', 'a\\0b\\0\\0')"), "a,b,,6");
    // A value too large for a float packs as infinity rather than raising an error.
    EXPECT_EQ(lua.run("return math.huge == string.unpack('<f', string.pack('<f', 1e300))"), "true");
}

TEST(DialectPack, BadFormatsAndShortDataAreScriptErrors) {
    struct Bad {
        const char* call;
        const char* message;
    };
    // Argument numbers count the format as #1. 'i2' takes two values, so the missing second value
    // is #3.
    const Bad cases[] = {
        {"string.pack('q', 1)", "bad argument #1 to 'pack' (invalid format option 'q')"},
        {"string.pack('wi', 1)",
         "bad argument #1 to 'pack' (invalid format option 'w' (it must come right before z, p, P "
         "or s))"},
        {"string.pack('w', 1)",
         "bad argument #1 to 'pack' (invalid format option 'w' (it must come right before z, p, P "
         "or s))"},
        {"string.pack('i99999999999', 1)",
         "bad argument #1 to 'pack' (invalid format (repeat count too large))"},
        {"string.pack('i2', 1)", "bad argument #3 to 'pack' (number expected, got no value)"},
        {"string.pack('b', 128)", "bad argument #2 to 'pack' (value out of range for format 'b')"},
        {"string.pack('B', -1)", "bad argument #2 to 'pack' (value out of range for format 'B')"},
        {"string.pack('H', 65536)",
         "bad argument #2 to 'pack' (value out of range for format 'H')"},
        {"string.pack('i', 0/0)", "bad argument #2 to 'pack' (value out of range for format 'i')"},
        {"string.pack('z', 'a\\0b')", "bad argument #2 to 'pack' (string contains zeros)"},
        {"string.pack('wz', wstring.char(97, 0))",
         "bad argument #2 to 'pack' (string contains zeros)"},
        {"string.pack('p', string.rep('x', 256))",
         "bad argument #2 to 'pack' (string too long for format 'p')"},
        {"string.pack('z', {})", "bad argument #2 to 'pack' (string expected, got table)"},
        {"string.unpack('i', 'abc')", "bad argument #2 to 'unpack' (data string too short)"},
        {"string.unpack('bi', 'abcd')", "bad argument #2 to 'unpack' (data string too short)"},
        {"string.unpack('<s', '\\1\\0\\0')", "bad argument #2 to 'unpack' (data string too short)"},
        {"string.unpack('<s', '\\255\\255\\255\\255abc')",
         "bad argument #2 to 'unpack' (data string too short)"},
        {"string.unpack('<wp', '\\2abc')", "bad argument #2 to 'unpack' (data string too short)"},
        {"string.unpack('z', 'abc')",
         "bad argument #2 to 'unpack' (unfinished string for format 'z')"},
        {"string.unpack('wz', 'a\\0b')",
         "bad argument #2 to 'unpack' (unfinished string for format 'z')"},
        {"string.unpack('b', 'a', 3)",
         "bad argument #3 to 'unpack' (initial position out of string)"},
        {"string.unpack('b', 'a', -5)",
         "bad argument #3 to 'unpack' (initial position out of string)"},
        {"string.unpack('b9000', string.rep('x', 9000))",
         "stack overflow (too many results to unpack)"},
        {"string.unpack('q', 'x')", "bad argument #1 to 'unpack' (invalid format option 'q')"},
    };
    DialectLua lua;
    for (const Bad& c : cases) {
        std::string script =
            std::string("local ok, e = pcall(function() return ") + c.call + " end) return ok, e";
        EXPECT_EQ(lua.run(script), std::string("false,test:1: ") + c.message) << c.call;
    }
}
