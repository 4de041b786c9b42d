// Author mode as an author uses it: plain-source scripts with --dev, and --watch starting the
// game again, in the same run, when a file of the game changes.
#include <gtest/gtest.h>

#include <string>

#include "TestApp.h"

namespace {

const char* kScreen =
    "S_Init(0x20)\nS_SetVideoMode(240, 320, 16, 0)\ninit_gui()\nSetTopContainer(Container())\n";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST(AuthorMode, DevLoadsPlainSourceThatShippingRefuses) {
    struct Case {
        const char* what;
        const char* file;  // written as plain text
        std::string source;
    } const cases[] = {
        {"plain game.sc", "sc/game.sc",
         std::string(kScreen) + "lua_dofile('part.sc')\nprint('game ran ' .. Part)\n"},
        {"game.lua instead of game.sc", "sc/game.lua",
         std::string(kScreen) + "lua_dofile('part.sc')\nprint('game ran ' .. Part)\n"},
    };
    for (const Case& c : cases) {
        TestApp app;
        app.writeFile(c.file, c.source);
        app.writeFile("sc/part.lua", "Part = 'with its part'\n");
        TestApp::Result dev = app.run("--dev --frames 2");
        EXPECT_EQ(dev.status, 0) << c.what << "\n" << dev.err;
        EXPECT_TRUE(contains(dev.out, "game ran with its part")) << c.what << "\n" << dev.err;
        TestApp::Result shipped = app.run("--frames 2");
        EXPECT_EQ(shipped.status, 1) << c.what;
        EXPECT_FALSE(contains(shipped.out, "game ran")) << c.what;
    }
    // Scrambled scripts still load in author mode.
    TestApp app;
    app.writeScript("game.sc", std::string(kScreen) + "print('scrambled ran')\n");
    EXPECT_TRUE(contains(app.run("--dev --frames 2").out, "scrambled ran"));
}

// The first version rewrites its own script at 1200 ms; the engine starts the new version in
// the same run within the second that follows, and a new version that fails shows the error
// screen and waits for the next edit.
TEST(AuthorMode, WatchStartsTheGameAgainAfterAnEdit) {
    TestApp app;
    const std::string second =
        std::string(kScreen) + "print('second version at ' .. GetTickCount())\n";
    app.writeFile("sc/game.sc", std::string(kScreen) +
                                    "print('first version')\n"
                                    "function Edit()\n"
                                    "  lua_kill_timer('Edit')\n"
                                    "  print('edited at ' .. GetTickCount())\n"
                                    "  local f = io.open(QMD_GetDataPath() .. '/sc/game.sc', 'w')\n"
                                    "  f:write(" +
                                    std::string("[==[") + second +
                                    "]==])\n"
                                    "  f:close()\n"
                                    "end\n"
                                    "lua_set_timer('Edit', 200)\n");
    TestApp::Result r = app.run("--dev --watch --frames 100");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "first version")) << r.out;
    EXPECT_TRUE(contains(r.err, "a file changed: the game starts again")) << r.err;
    const std::size_t edited = r.out.find("edited at ");
    const std::size_t started = r.out.find("second version at ");
    ASSERT_NE(edited, std::string::npos) << r.out;
    ASSERT_NE(started, std::string::npos) << r.out;
    const long editTick = std::stol(r.out.substr(edited + 10));
    const long startTick = std::stol(r.out.substr(started + 18));
    EXPECT_GE(startTick, editTick);
    EXPECT_LE(startTick - editTick, 1000);
}
