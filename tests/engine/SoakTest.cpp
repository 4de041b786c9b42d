// tools/soak.sh on small games: a steady game passes, a leaking one and one that ends early
// fail, and the report shows the checkpoints.
#include <gtest/gtest.h>

#include <string>

#include "TestApp.h"

namespace {

// Each loop turn makes a table that is dropped at once. LEAK, when set by a prefix, keeps a
// growing string in the global kept; STOP ends the game at that turn. Without a prefix both are
// nil and so false.
const char* kGame =
    "S_Init(0x20)\n"
    "S_SetVideoMode(64, 64, 16, 0)\n"
    "init_gui()\n"
    "kept = {}\n"
    "local frame = 0\n"
    "while true do\n"
    "    frame = frame + 1\n"
    "    local garbage = { frame, tostring(frame) .. string.rep('x', 50) }\n"
    "    if LEAK then kept[#kept + 1] = string.rep(tostring(frame), 20) end\n"
    "    if STOP and frame == STOP then setRunning(false) end  -- a loop turn takes two frames\n"
    "    lua_sleep(40)\n"
    "end\n";

// Runs soak.sh for 2000 frames with a checkpoint every 100. The arguments --from 500 and --window
// 300 are passed through to the tool. The test's extra options come before the game directory,
// which is the last argument.
TestApp::Result soak(const TestApp& app, const std::string& options) {
    return app.runCommand(
        "bash " QMD_SOAK_TOOL " --quelmarind " + std::string(QMD_QUELMARIND_PATH) +
        " --frames 2000 --every 100 --from 500 --window 300 " + options + " " + app.dir());
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// With STOP = 600 and two frames per loop turn, the game quits near frame 1200, so the last
// checkpoint reached is frame 1100.
TEST(Soak, SteadyGamePassesLeakingGameFails) {
    struct Case {
        const char* what;
        std::string prefix;
        int status;
        std::string verdict;
    } cases[] = {
        {"steady", "", 0, "soak: ok"},
        {"leaking", "LEAK = true\n", 1, "soak: FAIL: the Lua heap grows"},
        {"ends early", "STOP = 600\n", 1,
         "soak: FAIL: the game ended before frame 2000 (last checkpoint: frame 1100)"},
    };
    for (const Case& c : cases) {
        TestApp app;
        app.writeScript("game.sc", c.prefix + kGame);
        TestApp::Result r = soak(app, "--seed 7");
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out << r.err;
        EXPECT_TRUE(contains(r.out, c.verdict)) << c.what << "\n" << r.out << r.err;
        // Every case, including the one that ends early, must list the checkpoint row for frame
        // 500.
        EXPECT_TRUE(contains(r.out, "     500 ")) << c.what << "\n" << r.out;
    }
}

// The kept input logs of runs with the same seed must be identical, and a different seed must
// change them. The log must hold every event kind and must never hold a quit.
TEST(Soak, TheSameSeedGivesTheSameInput) {
    TestApp app;
    app.writeScript("game.sc", kGame);
    ASSERT_EQ(soak(app, "--seed 3 --keep " + app.path("a.txt")).status, 0);
    ASSERT_EQ(soak(app, "--seed 3 --keep " + app.path("b.txt")).status, 0);
    ASSERT_EQ(soak(app, "--seed 4 --keep " + app.path("c.txt")).status, 0);
    const std::string a = app.readFile("a.txt");
    EXPECT_EQ(a, app.readFile("b.txt"));
    EXPECT_NE(a, app.readFile("c.txt"));
    for (const char* kind : {" tap ", " down ", " move ", " up ", " key "}) {
        EXPECT_TRUE(contains(a, kind)) << kind;
    }
    EXPECT_FALSE(contains(a, " quit"));
}
