// Precompiled chunks in the device format: writing them, loading them through every path,
// the 32-bit layout, and damaged chunks.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
}

#include <string>

#include "DialectLua.h"
#include "TestApp.h"
#include "lua/dialect/DeviceChunk.h"
#include "lua/host/LuaState.h"
#include "lua/dialect/ScriptDialect.h"
#include "formats/ScriptScramble.h"

namespace {

const char* kSource =
    "local t = {}\n"
    "for i = 1, 5 do\n"
    "  if i % 2 == 0 then continue end\n"
    "  t[#t + 1] = i\n"
    "end\n"
    "local w = L'\\233t\\233'\n"
    "local function f(a, ...) return select('#', ...) + a, 1.5, nil, true, 'str' end\n"
    "return table.concat(t, ','), tostring(w), f(1, 2, 3)\n";

std::string deviceChunk(const std::string& source = kSource, const std::string& name = "game.sc") {
    std::string chunk;
    std::string error;
    EXPECT_TRUE(ScriptDialect::compileDevice(source, name, chunk, error)) << error;
    return chunk;
}

int appendChunk(lua_State*, const void* p, size_t size, void* out) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
    return 0;
}

// What this interpreter itself dumps for the translated source.
std::string nativeChunk(const std::string& source = kSource, const std::string& name = "@game.sc") {
    std::string text;
    std::string error;
    EXPECT_TRUE(ScriptDialect::translate(source, name, text, error)) << error;
    lua_State* L = luaL_newstate();
    EXPECT_EQ(luaL_loadbuffer(L, text.data(), text.size(), name.c_str()), 0);
    std::string chunk;
    lua_dump(L, appendChunk, &chunk);
    lua_close(L);
    return chunk;
}

std::string loadAndRun(DialectLua& lua, const std::string& chunk, const char* name = "=chunk") {
    lua_State* L = lua.state();
    if (ScriptDialect::load(L, chunk.data(), chunk.size(), name) != 0) {
        std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        return "load error: " + message;
    }
    lua_setglobal(L, "chunk");
    return lua.run("return chunk()");
}

}  // namespace

TEST(DialectChunk, CompilesToTheDeviceHeaderAndLayout) {
    std::string chunk = deviceChunk();
    ASSERT_GE(chunk.size(), 12u);
    EXPECT_EQ(chunk.substr(0, 12), std::string("9QRV\x51\x00\x01\x04\x04\x04\x08\x00", 12));
    // The same functions as this interpreter's own dump, with 4-byte sizes: converting back
    // gives that dump byte for byte.
    std::string native = nativeChunk();
    std::string back;
    std::string why;
    ASSERT_TRUE(DeviceChunk::toNative(chunk.data(), chunk.size(), back, why)) << why;
    EXPECT_TRUE(back == native);
    // On a 64-bit host the native layout's string sizes take 8 bytes; on a 32-bit one it is
    // the device layout under another signature.
    if (sizeof(std::size_t) == 8) {
        EXPECT_LT(chunk.size(), native.size());
    } else {
        EXPECT_EQ(chunk.size(), native.size());
    }
    // A dialect error or a syntax error is reported, not compiled.
    std::string error;
    EXPECT_FALSE(ScriptDialect::compileDevice("continue", "a.lua", chunk, error));
    EXPECT_EQ(error, "a.lua:1: no loop to continue");
    EXPECT_FALSE(ScriptDialect::compileDevice("x = = 1", "a.lua", chunk, error));
    EXPECT_EQ(error, "a.lua:1: unexpected symbol near '='");
}

TEST(DialectChunk, LoadsThroughEveryPath) {
    DialectLua lua;
    const std::string expected = "1,3,5,\xc3\xa9t\xc3\xa9,3,1.5,nil,true,str";
    std::string chunk = deviceChunk();
    EXPECT_EQ(loadAndRun(lua, chunk), expected);
    EXPECT_EQ(loadAndRun(lua, nativeChunk()), expected);
    // Scrambled in a script file: the header stays readable, the reader finds the chunk.
    TestApp app;
    std::string stored = chunk;
    ScriptScramble::file(stored, ScriptScramble::defaultKey());
    EXPECT_EQ(stored.substr(0, 12), chunk.substr(0, 12));
    app.writeFile("game.sc", stored);
    lua_State* L = lua.state();
    ASSERT_EQ(LuaState::loadFile(L, app.path("game.sc").c_str()), 0) << lua_tostring(L, -1);
    lua_setglobal(L, "chunk");
    EXPECT_EQ(lua.run("return chunk()"), expected);
    // As a string or a plain file for the script functions, like the interpreter's own chunks.
    app.writeFile("plain.luac", chunk);
    lua_pushlstring(L, chunk.data(), chunk.size());
    lua_setglobal(L, "bytes");
    EXPECT_EQ(lua.run("return (select(2, loadstring(bytes)()))"), "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(lua.run("return (select(2, loadfile('" + app.path("plain.luac") + "')()))"),
              "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(lua.run("return (select(3, dofile('" + app.path("plain.luac") + "')))"), "3");
    // Errors keep the line numbers of the source.
    EXPECT_EQ(loadAndRun(lua, deviceChunk("local x = 1\n\nerror('boom')")),
              "run error: game.sc:3: boom");
}

TEST(DialectChunk, ThirtyTwoBitHostsGetTheirOwnLayout) {
    // The chunk a 32-bit interpreter loads ("\033Lua", size_t of 4 bytes), made from the device
    // chunk, converts back to this host's chunk unchanged, and loads here too.
    std::string chunk = deviceChunk();
    std::string small;
    std::string why;
    ASSERT_TRUE(DeviceChunk::convert(chunk.data(), chunk.size(), false, 4, small, why)) << why;
    EXPECT_EQ(small.substr(0, 12), std::string("\033Lua\x51\x00\x01\x04\x04\x04\x08\x00", 12));
    EXPECT_EQ(small.size(), chunk.size());
    std::string wide;
    ASSERT_TRUE(DeviceChunk::toNative(small.data(), small.size(), wide, why)) << why;
    EXPECT_TRUE(wide == nativeChunk());
    DialectLua lua;
    EXPECT_EQ(loadAndRun(lua, small).substr(0, 6), "1,3,5,");
}

TEST(DialectChunk, DamagedChunksGiveCleanErrors) {
    DialectLua lua;
    lua_State* L = lua.state();
    std::string chunk = deviceChunk();
    // Every truncation.
    for (std::size_t len = 4; len < chunk.size(); ++len) {
        ASSERT_NE(ScriptDialect::load(L, chunk.data(), len, "=cut"), 0) << len;
        EXPECT_STREQ(lua_tostring(L, -1), "cut: unexpected end in precompiled chunk") << len;
        lua_pop(L, 1);
    }
    // Every byte changed: loading fails cleanly or gives a function; never more.
    for (std::size_t i = 0; i < chunk.size(); ++i) {
        for (int flip : {0x01, 0x80, 0xFF}) {
            std::string bad = chunk;
            bad[i] = static_cast<char>(bad[i] ^ flip);
            int status = ScriptDialect::load(L, bad.data(), bad.size(), "=bad");
            EXPECT_TRUE(status == 0 || status == LUA_ERRSYNTAX || status == LUA_ERRMEM) << i;
            lua_pop(L, 1);
        }
    }
    struct Bad {
        std::string bytes;
        const char* message;
    };
    std::string header(chunk.substr(0, 12));
    std::string tail = chunk.substr(12);
    std::size_t line = 4 + static_cast<unsigned char>(tail[0]);  // after the source name
    std::size_t code = line + 12;  // after both line numbers and four one-byte fields
    const Bad cases[] = {
        {std::string("9QRV\x50", 5) + chunk.substr(5), "bad header"},
        {header.substr(0, 6) + "\x00" + header.substr(7) + tail, "bad header"},
        {header.substr(0, 10) + "\x04" + header.substr(11) + tail, "bad header"},
        // A source name longer than the chunk.
        {header + std::string("\xff\xff\xff\x7f", 4) + tail.substr(4), "unexpected end"},
        // A negative line number; a code count beyond the data.
        {header + tail.substr(0, line) + std::string("\xff\xff\xff\xff", 4) + tail.substr(line + 4),
         "bad integer"},
        {header + tail.substr(0, code) + std::string("\xff\xff\xff\x7f", 4) + tail.substr(code + 4),
         "unexpected end"},
    };
    for (const Bad& c : cases) {
        ASSERT_NE(ScriptDialect::load(L, c.bytes.data(), c.bytes.size(), "@f.sc"), 0);
        EXPECT_EQ(std::string(lua_tostring(L, -1)),
                  std::string("f.sc: ") + c.message + " in precompiled chunk");
        lua_pop(L, 1);
    }
    // A bad constant type, checked by the conversion before the interpreter sees it.
    std::string why;
    std::string out;
    std::string constants = nativeChunk("return 'x'", "=c");
    ASSERT_TRUE(DeviceChunk::toDevice(constants.data(), constants.size(), out, why));
    std::size_t at = out.find(std::string("\x04\x02\x00\x00\x00x", 6));
    ASSERT_NE(at, std::string::npos);
    out[at] = 7;
    EXPECT_FALSE(DeviceChunk::toNative(out.data(), out.size(), constants, why));
    EXPECT_EQ(why, "bad constant");
    // The interpreter still checks the code itself: a return of more registers than the
    // function has.
    std::string program = nativeChunk("return 1", "=c");
    std::size_t sizeT = static_cast<unsigned char>(program[8]);
    std::size_t count = 12 + sizeT + 3 + 4 + 4 + 4;  // after the source "=c" and the fields
    std::size_t last = count + 4 + (static_cast<unsigned char>(program[count]) - 1) * 4;
    ASSERT_EQ(program[last] & 0x3F, 30);  // OP_RETURN
    program[last + 3] = static_cast<char>(0x7F);
    ASSERT_NE(ScriptDialect::load(L, program.data(), program.size(), "=c"), 0);
    EXPECT_STREQ(lua_tostring(L, -1), "c: bad code in precompiled chunk");
    lua_pop(L, 1);
}

TEST(DialectChunk, PackToolTranslatesAndCompiles) {
    TestApp app;
    const std::string pack = QMD_PACK_PATH;
    app.writeFile("game.lua", kSource);
    TestApp::Result translated = app.runCommand(
        "'" + pack + "' translate '" + app.path("game.lua") + "' '" + app.path("game.txt") + "'");
    EXPECT_EQ(translated.status, 0) << translated.err;
    std::string expected;
    std::string error;
    ASSERT_TRUE(ScriptDialect::translate(kSource, "x", expected, error));
    EXPECT_EQ(app.readFile("game.txt"), expected);

    TestApp::Result compiled = app.runCommand("'" + pack + "' compile '" + app.path("game.lua") +
                                              "' '" + app.path("sc.game") + "'");
    EXPECT_EQ(compiled.status, 0) << compiled.err;
    std::string stored = app.readFile("sc.game");
    EXPECT_EQ(stored.substr(0, 4), "9QRV");
    DialectLua lua;
    lua_State* L = lua.state();
    ASSERT_EQ(LuaState::loadFile(L, app.path("sc.game").c_str()), 0) << lua_tostring(L, -1);
    lua_setglobal(L, "chunk");
    EXPECT_EQ(lua.run("return (chunk())"), "1,3,5");

    app.writeFile("bad.lua", "x = 1\ncontinue\n");
    TestApp::Result failed = app.runCommand("'" + pack + "' translate '" + app.path("bad.lua") +
                                            "' '" + app.path("bad.txt") + "'");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, "qmd-pack: " + app.path("bad.lua") + ":2: no loop to continue\n");
}
