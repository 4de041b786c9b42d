// The module-file search that the script and native-module searchers share.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
}

#include <fstream>
#include <string>

#include "TempDir.h"
#include "lua/dialect/ModulePath.h"

namespace {

// Each test gets a fresh Lua state, closed again in TearDown.
class ModulePathTest : public ::testing::Test {
  protected:
    void SetUp() override { L = luaL_newstate(); }
    void TearDown() override { lua_close(L); }

    // find() on a fresh stack: what it returned, checked against the one value it pushed.
    std::string find(const std::string& path, const char* module) {
        // Clearing the stack first lets the check below require that find() pushes exactly one
        // value: the found name, or the collected "no file" messages on failure.
        lua_settop(L, 0);
        const char* file = ModulePath::find(L, path.c_str(), module);
        EXPECT_EQ(lua_gettop(L), 1);
        const std::string pushed = lua_tostring(L, 1);
        if (file == nullptr) {
            return "not found:" + pushed;
        }
        // On success, the returned name and the pushed string must be the same.
        EXPECT_EQ(pushed, file);
        return file;
    }

    TempDir mDir;
    lua_State* L = nullptr;
};

}  // namespace

TEST_F(ModulePathTest, ReadableNeedsAFileThatOpens) {
    std::ofstream(mDir.path("here.lua")) << "return 1";
    EXPECT_TRUE(ModulePath::readable(mDir.path("here.lua").c_str()));
    EXPECT_FALSE(ModulePath::readable(mDir.path("missing.lua").c_str()));
    EXPECT_FALSE(ModulePath::readable(mDir.path("no/such/dir/x.lua").c_str()));
}

// Templates are split on ';' and every '?' is replaced by the module name, so "?-?" gives b-b.lua.
// An empty template adds no message, a template without '?' is tried as written, and the first
// readable candidate wins even when a later template also matches.
TEST_F(ModulePathTest, TheFirstReadableTemplateWinsAndEmptyTemplatesAreSkipped) {
    const std::string d = mDir.path();
    std::ofstream(mDir.path("b.lua")) << "";
    std::ofstream(mDir.path("b-b.lua")) << "";
    const struct {
        std::string path;
        const char* module;
        std::string want;
    } cases[] = {
        {d + "/?.lua", "b", d + "/b.lua"},
        {d + "/none/?.lua;" + d + "/?-?.lua;" + d + "/?.lua", "b", d + "/b-b.lua"},
        {";;" + d + "/?.lua;;", "b", d + "/b.lua"},
        {d + "/x/?.lua;;" + d + "/?.so", "b",
         "not found:\n\tno file '" + d + "/x/b.lua'\n\tno file '" + d + "/b.so'"},
        {"", "b", "not found:"},
        {";;;", "b", "not found:"},
        {"fixed.lua", "b", "not found:\n\tno file 'fixed.lua'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find(c.path, c.module), c.want) << c.path;
    }
}
