// The interpreter state: its libraries, the script reader and the fatal error path.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include <memory>
#include <string>

#include "TestApp.h"
#include "lua/host/LuaState.h"
#include "platform/Platform.h"
#include "formats/ScriptScramble.h"

namespace {

// Tests the interpreter state that LuaState::create builds: which standard libraries and host
// globals it opens, and the package search paths it sets. Script files pass through
// LuaState::loadFile, which takes text scrambled by ScriptScramble with the default key, keeps a
// leading hash line out of the scrambled body, and accepts dumped bytecode. Failures to open or
// read a file leave one message on the stack. Native modules are refused, and the engine's library
// folder is searched after the stock paths. An unprotected error calls the script's _print and
// _error, then ends the process with code 1.
std::string scrambled(std::string text) {
    ScriptScramble::file(text, ScriptScramble::defaultKey());
    return text;
}

// lua_dump writer that appends each piece to the std::string passed as out; returning 0 lets the
// dump go on.
int dumpWriter(lua_State*, const void* p, size_t size, void* out) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
    return 0;
}

// Each test gets a fresh interpreter; L is borrowed from mState, which owns and closes it, and
// mApp supplies the files and the directory.
class ScriptHost : public ::testing::Test {
  protected:
    void SetUp() override {
        mState.reset(LuaState::create());
        ASSERT_NE(mState, nullptr);
        L = mState->state();
    }

    // Loads a stored file through the reader and runs it; the result as a string.
    std::string loadAndRun(const std::string& stored) {
        // loadFile returns nonzero with the message on top of the stack, as lua_load does, so only
        // that one value is popped.
        mApp.writeFile("script.sc", stored);
        if (LuaState::loadFile(L, mApp.path("script.sc").c_str()) != 0) {
            std::string message = std::string("load error: ") + lua_tostring(L, -1);
            lua_pop(L, 1);
            return message;
        }
        if (lua_pcall(L, 0, 1, 0) != 0) {
            std::string message = std::string("run error: ") + lua_tostring(L, -1);
            lua_pop(L, 1);
            return message;
        }
        // A nil result, such as that of an empty chunk, has no string form and is reported as
        // "(not a string)".
        std::string result = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(not a string)";
        lua_pop(L, 1);
        return result;
    }

    std::unique_ptr<LuaState> mState;
    lua_State* L = nullptr;
    TestApp mApp;
};

}  // namespace

TEST_F(ScriptHost, LibrariesAndSearchPaths) {
    // package.loaders is a table here, and GetTickCount is a global function the host adds.
    ASSERT_EQ(luaL_dostring(L,
                            "return type(table.concat) .. type(io.open) .. type(os.time) .. "
                            "type(string.format) .. type(math.floor) .. type(debug.traceback) .. "
                            "type(package.loaders) .. type(GetTickCount)"),
              0);
    EXPECT_STREQ(lua_tostring(L, -1),
                 "functionfunctionfunctionfunctionfunctionfunctiontablefunction");
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    EXPECT_STREQ(lua_tostring(L, -1), LuaState::kPackagePath);
    lua_getfield(L, -2, "cpath");
    EXPECT_STREQ(lua_tostring(L, -1), LuaState::kPackageCPath);
}

TEST_F(ScriptHost, ReaderUnscramblesSourceBlockByBlock) {
    std::string source =
        "local t = {}\nfor i = 1, 3 do t[#t + 1] = i end\nreturn table.concat(t, ',')\n";
    EXPECT_EQ(loadAndRun(scrambled(source)), "1,2,3");
    // A source that is an exact multiple of the block size ends cleanly after its last block.
    std::string exact = "return 'end'\n";
    // Leading spaces pad the source to exactly 2048 bytes, so the reader must stop after the last
    // full block without reading past it.
    exact.insert(0, 2048 - exact.size(), ' ');
    ASSERT_EQ(exact.size(), 2048u);
    EXPECT_EQ(loadAndRun(scrambled(exact)), "end");
    // An empty file is an empty chunk.
    EXPECT_EQ(loadAndRun(""), "(not a string)");
}

TEST_F(ScriptHost, StoredHashLineIsSkippedAndLinesStayInPlace) {
    std::string stored = "#!/usr/bin/quelmarind\n" + scrambled("local x = 1\nerror('here')\n");
    EXPECT_EQ(loadAndRun(stored), "run error: " + mApp.path("script.sc") + ":3: here");
}

TEST_F(ScriptHost, ReaderLoadsPrecompiledChunksOfThisInterpreter) {
    // The chunk is compiled, dumped and scrambled, so the reader must accept binary chunks as well
    // as source.
    ASSERT_EQ(luaL_loadstring(L, "return 'from bytecode'"), 0);
    std::string chunk;
    lua_dump(L, dumpWriter, &chunk);
    lua_pop(L, 1);
    EXPECT_EQ(loadAndRun(scrambled(chunk)), "from bytecode");
}

TEST_F(ScriptHost, ReaderFailuresLeaveTheirMessage) {
    std::string missing = mApp.path("missing.sc");
    EXPECT_NE(LuaState::loadFile(L, missing.c_str()), 0);
    EXPECT_EQ(std::string(lua_tostring(L, -1)),
              "cannot open " + missing + ": No such file or directory");
    EXPECT_EQ(lua_gettop(L), 1);  // the chunk name is gone
    lua_pop(L, 1);

    EXPECT_EQ(
        loadAndRun(scrambled("x = = 1")).rfind("load error: " + mApp.path("script.sc") + ":1:", 0),
        0u);
    // A directory opens but cannot be read.
    EXPECT_NE(LuaState::loadFile(L, mApp.dir().c_str()), 0);
    EXPECT_EQ(std::string(lua_tostring(L, -1)), "cannot read " + mApp.dir() + ": Is a directory");
}

TEST_F(ScriptHost, NativeModulesAreRefused) {
    // A file named for require is found through cpath, but the C loader refuses it with the stock
    // message of a build without dynamic libraries.
    mApp.writeFile("native.dll", "MZ");
    std::string code =
        "package.cpath = '" + mApp.dir() + "/?.dll'\nreturn select(2, pcall(require, 'native'))";
    ASSERT_EQ(luaL_dostring(L, code.c_str()), 0);
    std::string message = lua_tostring(L, -1);
    EXPECT_NE(message.find("dynamic libraries not enabled; check your Lua installation"),
              std::string::npos)
        << message;
}

TEST_F(ScriptHost, MissingModulesListTheFilesTriedAsTheStockInterpreterDoesThenTheLibrary) {
    const std::string code =
        "package.path = 'p/?.lua;;q/?/init.lua' package.cpath = 'c/?.so;;"
        "d/?.so' return select(2, pcall(require, 'a.b'))";
    // The message of a stock interpreter is the expected prefix; the engine adds exactly two
    // entries after it.
    lua_State* stock = luaL_newstate();
    luaL_openlibs(stock);
    ASSERT_EQ(luaL_dostring(stock, code.c_str()), 0);
    const std::string want = lua_tostring(stock, -1);
    lua_close(stock);
    ASSERT_EQ(luaL_dostring(L, code.c_str()), 0);
    // The engine's library of modules is searched last, beside this program.
    const std::string dir = Platform::programDirectory();
    EXPECT_EQ(lua_tostring(L, -1), want + "\n\tno file '" + dir + "/stdlib/a/b.lua'\n\tno file '" +
                                       dir + "/../share/quelmarind/stdlib/a/b.lua'");
}

TEST(LibraryPath, BesideTheProgramThenTheInstalledShareFolder) {
    EXPECT_EQ(LuaState::libraryPath("/usr/games"),
              "/usr/games/stdlib/?.lua;/usr/games/../share/quelmarind/stdlib/?.lua");
    // An empty program directory is written as ".".
    EXPECT_EQ(LuaState::libraryPath(""), "./stdlib/?.lua;./../share/quelmarind/stdlib/?.lua");
}

using ScriptHostDeathTest = ScriptHost;

// The expected output is the error message, then _print called with that message, then the output
// of _error, in that order.
TEST_F(ScriptHostDeathTest, UnprotectedErrorCallsPrintAndErrorThenExitsWithOne) {
    ASSERT_EQ(luaL_dostring(L,
                            "function _print(m) io.stderr:write('printed[' .. m .. ']\\n') end\n"
                            "function _error() io.stderr:write('error called\\n') end\n"
                            "function fail() error('boom') end"),
              0);
    EXPECT_EXIT(
        {
            lua_getglobal(L, "fail");
            lua_call(L, 0, 0);
        },
        ::testing::ExitedWithCode(1),
        "quelmarind: .*boom\n(.|\n)*printed\\[.*boom\\]\nerror called");
}

// An empty pattern matches any standard error output, so the second case checks only the exit
// code, after _print itself errors and _error is not a function.
TEST_F(ScriptHostDeathTest, MissingOrFailingHandlersStillExitWithOne) {
    EXPECT_EXIT(
        {
            lua_getglobal(L, "noSuchFunction");
            lua_call(L, 0, 0);
        },
        ::testing::ExitedWithCode(1), "attempt to call a nil value");
    ASSERT_EQ(luaL_dostring(L, "function _print() error('again') end _error = 5"), 0);
    EXPECT_EXIT(
        {
            lua_pushnil(L);
            lua_error(L);
        },
        ::testing::ExitedWithCode(1), "");
}
