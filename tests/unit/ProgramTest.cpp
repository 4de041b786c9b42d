// The quelmarind program as a user runs it: options, bad input, exit statuses and messages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "TestApp.h"
#include "runtime/InputReplay.h"
#include "formats/ScriptScramble.h"

namespace {

// The smallest script accepted as a game; leaving out init_gui makes the run fail, as the status-1
// cases show.
const char* kMinimalGame =
    "S_Init(0x20)\n"
    "S_SetVideoMode(240, 320, 16, 0)\n"
    "init_gui()\n";

// The text as a script file scrambled with another key than the build's.
std::string scrambledWith(const std::string& text, unsigned char key) {
    // Works on a copy because ScriptScramble::file changes its argument in place.
    std::string stored = text;
    ScriptScramble::file(stored, key);
    return stored;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// Every malformed command line must end with status 2 and the usage text, and the game script must
// never print.
TEST(Program, BadCommandLinesStopBeforeAnythingRuns) {
    TestApp app;
    app.writeScript("game.sc", std::string(kMinimalGame) + "print('game ran')\n");
    app.writeFile("bad-input.txt", "# replay\n1 tap 10 10\n\n3 jump 4 5\n");
    app.writeFile("huge-input.txt", "");
    ASSERT_EQ(mkfifo(app.path("fifo").c_str(), 0644), 0);
    // The empty file is extended with truncate to one byte past InputReplay::kMaxFileSize
    // (16777216, per the expected message), so it exceeds the limit without any data being
    // written.
    ASSERT_EQ(truncate(app.path("huge-input.txt").c_str(), InputReplay::kMaxFileSize + 1), 0);
    // The leading space lets the directory be appended directly to an option string.
    const std::string dir = " " + app.dir();
    struct Case {
        std::string options;
        std::string message;
    } cases[] = {
        {"--bogus" + dir, "unknown option: --bogus"},
        {dir + " --frames", "option --frames needs a value"},
        {"--frames 0" + dir, "bad value for --frames: '0'"},
        {"--frames 12x" + dir, "bad value for --frames: '12x'"},
        {"--memory-report -3" + dir, "bad value for --memory-report: '-3'"},
        {"--input " + app.path("missing.txt") + dir, "missing.txt: cannot read the input file"},
        {"--input " + app.path("bad-input.txt") + dir, "bad-input.txt:4: unknown event 'jump'"},
        {"--input " + app.path("sc") + dir, "sc: the input file is not a regular file"},
        {"--input /dev/zero" + dir, "/dev/zero: the input file is not a regular file"},
        {"--input " + app.path("fifo") + dir, "fifo: the input file is not a regular file"},
        {"--input " + app.path("huge-input.txt") + dir,
         "huge-input.txt: the input file is larger than 16777216 bytes"},
        {app.path("no-such-dir"), "is not a directory"},
        {dir + dir, "unexpected argument"},
    };
    // runCommand passes --headless explicitly, so these runs differ from app.run only in the
    // options under test.
    for (const Case& c : cases) {
        TestApp::Result r =
            app.runCommand(std::string(QMD_QUELMARIND_PATH) + " --headless " + c.options);
        EXPECT_EQ(r.status, 2) << c.options;
        EXPECT_TRUE(contains(r.err, c.message)) << c.options << "\n" << r.err;
        EXPECT_TRUE(contains(r.err, "usage: quelmarind")) << c.options;
        EXPECT_FALSE(contains(r.out, "game ran")) << c.options;
    }
}

TEST(Program, HelpAndVersion) {
    TestApp app;
    TestApp::Result help = app.runCommand(std::string(QMD_QUELMARIND_PATH) + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(contains(help.out, "--virtual-clock"));
    TestApp::Result version = app.runCommand(std::string(QMD_QUELMARIND_PATH) + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(contains(version.out, "quelmarind "));
}

// Builds a directory path of more than 300 bytes from 60-byte components, creating each level, so
// the path exists but is longer than the 255-byte limit.
TEST(Program, OverlongApplicationDirectoryIsRefused) {
    TestApp app;
    std::string dir = app.dir();
    while (dir.size() < 300) {
        dir += "/" + std::string(60, 'd');
        mkdir(dir.c_str(), 0755);
    }
    TestApp::Result r =
        app.runCommand(std::string(QMD_QUELMARIND_PATH) + " --headless '" + dir + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err, "longer than 255 bytes")) << r.err;
}

// Each case stops the game before it can start: it must exit with status 1 and say there is
// nothing to run.
TEST(Program, GameScriptThatCannotRunEndsWithStatusOne) {
    struct Case {
        const char* what;
        std::string stored;  // sc/game.sc as stored; empty: no file
        bool scramble;
        std::string message;
    } cases[] = {
        {"missing", "", false, "cannot open"},
        {"syntax error", "S_Init(0x20)\nlocal x = = 1\n", true, "game.sc:2:"},
        {"not scrambled", kMinimalGame, false,
         "sc/game.sc is not scrambled: run qmd-pack scramble"},
        {"another key", scrambledWith(kMinimalGame, 0x3C), false, "game.sc:1:"},
        {"never calls init_gui", "S_Init(0x20)\nS_SetVideoMode(240, 320, 16, 0)\n", true,
         "did not call init_gui"},
        {"runtime error first", "error('broken at start')\n", true, "broken at start"},
    };
    for (const Case& c : cases) {
        // A fresh TestApp per case keeps one case's sc/game.sc out of the next; writeScript stores
        // the text scrambled, while writeFile stores it as given.
        TestApp app;
        if (!c.stored.empty()) {
            if (c.scramble) {
                app.writeScript("game.sc", c.stored);
            } else {
                app.writeFile("sc/game.sc", c.stored);
            }
        }
        TestApp::Result r = app.run("--frames 5");
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_TRUE(contains(r.err, c.message)) << c.what << "\n" << r.err;
        EXPECT_TRUE(contains(r.err, "nothing to run")) << c.what << "\n" << r.err;
    }
}

// Two identical 50-frame runs must print the same tick count at exit and write byte-identical
// screenshots, so timing and drawing are reproducible.
TEST(Program, RunsAGameReproduciblyAndWritesTheScreenshot) {
    TestApp app;
    app.writeScript("game.sc", std::string(kMinimalGame) +
                                   "function exitGame() print('ticks ' .. GetTickCount()) end\n");
    TestApp::Result first = app.run("--frames 50 --screenshot " + app.path("shot.bmp"));
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(contains(first.out, "ticks 3000"));
    std::string shot = app.readFile("shot.bmp");
    ASSERT_GT(shot.size(), 54u);
    EXPECT_EQ(shot.substr(0, 2), "BM");
    TestApp::Result second = app.run("--frames 50 --screenshot " + app.path("shot2.bmp"));
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(app.readFile("shot2.bmp"), shot);
}

TEST(Program, ReplayedInputReachesTheEventPumpInItsFrame) {
    TestApp app;
    app.writeScript("game.sc", std::string(kMinimalGame) +
                                   "function exitGame() print('ticks ' .. GetTickCount()) end\n");
    // Both a whole-line comment and a trailing "#" comment must be accepted by the replay reader.
    app.writeFile("input.txt",
                  "# a tap, a key and a quit\n"
                  "2 tap 10 20\n"
                  "3 move 11 21   # comment\n"
                  "4 key 97 97\n"
                  "5 quit\n");
    TestApp::Result r = app.run("--frames 100 --input " + app.path("input.txt"));
    ASSERT_EQ(r.status, 0) << r.err;
    // The tap, the move, the key and the quit give six pump events in file order, each printed by
    // the script as one line.
    EXPECT_TRUE(contains(
        r.out, "m_Event 5 \nm_Event 6 \nm_Event 4 \nm_Event 2 \nm_Event 3 \nm_Event 12 \n"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "ticks 1200")) << r.out;  // quit in frame 5
}

TEST(Program, MemoryReportEveryKFrames) {
    TestApp app;
    // From frame 5 on the script keeps 100 KiB of strings alive.
    app.writeScript("game.sc",
                    std::string(kMinimalGame) +
                        "kept = {}\n"
                        "lua_sleep(200)\n"
                        "for i = 1, 100 do kept[i] = string.rep(string.char(i), 1024) end\n");
    // With a report every 4 frames over 12 frames, exactly three reports are expected, at frames
    // 4, 8 and 12.
    TestApp::Result r = app.run("--frames 12 --memory-report 4");
    ASSERT_EQ(r.status, 0) << r.err;
    double live[3] = {0, 0, 0};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        // Searches forward from just past the previous report, so each report is read only once.
        at = r.err.find("quelmarind: memory frame=", at);
        ASSERT_NE(at, std::string::npos) << r.err;
        long frame = 0;
        double inUse = 0;
        long rss = 0;
        ASSERT_EQ(std::sscanf(r.err.c_str() + at,
                              "quelmarind: memory frame=%ld lua_kib=%lf lua_live_kib=%lf "
                              "rss_kib=%ld",
                              &frame, &inUse, &live[i], &rss),
                  4)
            << r.err;
        EXPECT_EQ(frame, 4 * (i + 1));
        // Memory in use counts garbage not yet collected, so it can never be below the live
        // figure.
        EXPECT_GE(inUse, live[i]);
        EXPECT_GT(rss, 0);
        ++at;
    }
    // A fourth report would mean reports at frames other than multiples of 4 within the 12 frames.
    EXPECT_EQ(r.err.find("quelmarind: memory", at), std::string::npos) << r.err;
    // Between frames 4 and 8, live Lua memory must grow by over 100 KiB, from the strings kept
    // from frame 5 on.
    EXPECT_GT(live[1] - live[0], 100.0) << r.err;
}
