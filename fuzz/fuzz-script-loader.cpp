// Fuzzes the way script files become functions: the scrambled-file reader, the dialect
// translation (`continue`, wide literals), the converter of "9QRV" device chunks, then the
// interpreter's loader. Chunks are only loaded, never run.
//
// The first byte chooses what the rest is:
//   0  a script file as stored (the reader unscrambles it), loaded with LuaState::loadFile;
//      the same bytes as a plain file, loaded the way loadfile, dofile and require do
//   1  plain file contents, stored the way "qmd-pack scramble" stores them, then loaded with
//      LuaState::loadFile; the reader must give the contents back
//   2  source or a chunk handed to ScriptDialect::load, with the translator checked against the
//      stock interpreter: valid Lua 5.1 without wide literals comes back unchanged, a lexical
//      error the translator reports is one the interpreter reports too, and a translation
//      keeps every line break
//   3  a precompiled chunk in either layout: converted to the device layout and back, to
//      8-byte and 4-byte sizes and back (the conversions must agree), then loaded
// Checks beyond the sanitizers: the stack holds exactly the function or a message afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" {
#include <lauxlib.h>
}

#include "Check.h"
#include "TempDir.h"
#include "lua/dialect/DeviceChunk.h"
#include "lua/dialect/DialectTranslator.h"
#include "lua/dialect/ScriptDialect.h"
#include "lua/dialect/ScriptFileReader.h"
#include "lua/host/LuaState.h"
#include "formats/ScriptScramble.h"

namespace {

LuaState* gLua = nullptr;
std::string gPath;

bool writeFile(const std::string& bytes) {
    std::FILE* f = std::fopen(gPath.c_str(), "wb");
    check(f != nullptr);
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

// The result of a load: the function, or a message, as the one new value on the stack.
void checkLoaded(lua_State* L, int status, int base) {
    check(lua_gettop(L) == base + 1);
    check(status == 0 ? lua_isfunction(L, -1) : lua_type(L, -1) == LUA_TSTRING);
    check(status == 0 || status == LUA_ERRSYNTAX || status == LUA_ERRMEM || status == LUA_ERRFILE);
    lua_settop(L, base);
}

int loadStored(lua_State* L, const std::string& stored) {
    check(writeFile(stored));
    int base = lua_gettop(L);
    int status = LuaState::loadFile(L, gPath.c_str());
    checkLoaded(L, status, base);
    return status;
}

std::size_t lineBreaks(const char* text, std::size_t len) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < len; ++i) {
        n += text[i] == '\n' || text[i] == '\r';
    }
    return n;
}

bool hasWideQuote(const char* text, std::size_t len) {
    for (std::size_t i = 0; i + 1 < len; ++i) {
        if (text[i] == 'L' && (text[i + 1] == '"' || text[i + 1] == '\'')) {
            return true;
        }
    }
    return false;
}

void source(lua_State* L, const char* text, std::size_t len) {
    int base = lua_gettop(L);
    checkLoaded(L, ScriptDialect::load(L, text, len, "=fuzz"), base);
    if (DeviceChunk::looksPrecompiled(text, len)) {
        return;
    }
    DialectTranslator translator;
    DialectTranslator::Result result = translator.translate(text, len, "fuzz");
    int plain = luaL_loadbuffer(L, text, len, "=fuzz");
    lua_settop(L, base);
    if (plain == 0 && !hasWideQuote(text, len)) {
        check(result == DialectTranslator::Result::Ok && !translator.changed());
    }
    if (result == DialectTranslator::Result::LexicalError) {
        check(plain != 0);
    }
    if (result != DialectTranslator::Result::DialectError && translator.changed()) {
        const std::string& out = translator.output();
        check(lineBreaks(out.data(), out.size()) == lineBreaks(text, len));
    }
}

void chunk(lua_State* L, const char* data, std::size_t len) {
    std::string native;
    std::string why;
    if (!DeviceChunk::toNative(data, len, native, why)) {
        check(!why.empty());
        return;
    }
    std::string device;
    std::string back;
    check(DeviceChunk::toDevice(native.data(), native.size(), device, why));
    check(device.compare(0, 4, DeviceChunk::kDeviceSignature) == 0);
    check(DeviceChunk::toNative(device.data(), device.size(), back, why) && back == native);
    for (unsigned sizeT : {4u, 8u}) {
        std::string wide;
        check(DeviceChunk::convert(native.data(), native.size(), true, sizeT, wide, why));
        check(DeviceChunk::toDevice(wide.data(), wide.size(), back, why) && back == device);
    }
    int base = lua_gettop(L);
    int status = luaL_loadbuffer(L, native.data(), native.size(), "=fuzz");
    checkLoaded(L, status, base);
    checkLoaded(L, ScriptDialect::load(L, device.data(), device.size(), "=fuzz"), base);
}

bool setUp() {
    gLua = LuaState::create();
    check(gLua != nullptr);
    // In memory where the system has it: a file written per input on a busy disk would make
    // the target wait more than it runs. Removed when the run ends.
    static const TempDir dir(TempDir::Where::kMemory);
    gPath = dir.path("game.sc");
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    if (size == 0) {
        return 0;
    }
    lua_State* L = gLua->state();
    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::size_t len = size - 1;
    switch (data[0] % 4) {
        case 0: {
            loadStored(L, std::string(text, len));
            int base = lua_gettop(L);
            checkLoaded(L, ScriptDialect::loadPlainFile(L, gPath.c_str()), base);
            break;
        }
        case 1: {
            const unsigned char key = ScriptScramble::defaultKey();
            std::string stored(text, len);
            ScriptScramble::file(stored, key);
            std::string back = stored;
            ScriptScramble::file(back, key);
            if (back != std::string(text, len)) {
                return -1;  // the block rule cannot store these contents (qmd-pack refuses them)
            }
            loadStored(L, stored);
            // The reader gives the contents back unless the stored file starts like a
            // '#' line or a chunk, which the reader handles on the stored bytes.
            if (len > 0 && stored[0] != '#' && stored[0] != '9') {
                std::string read;
                int error = 0;
                check(ScriptFileReader::read(gPath.c_str(), '9', &key, read, &error) == nullptr);
                check(read == back);
            }
            break;
        }
        case 2:
            source(L, text, len);
            break;
        default:
            chunk(L, text, len);
            break;
    }
    // Every input's garbage is freed before the next one, so that what an input does to
    // memory shows with that input alone. Leaks are checked when the run ends (LEAKS_AT_EXIT
    // in CMakeLists.txt).
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
