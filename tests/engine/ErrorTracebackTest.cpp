// Script errors reported on standard error carry the stack traceback of the failing code with
// the script files named below the application directory; what scripts, _print and standard
// output see of an error stays the plain message.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "TestApp.h"

namespace {

// The three start-up lines that every script here begins with; the line counts beside each
// appended script go on from 4, and the expected tracebacks depend on that numbering (sc/game.sc:5
// is the fifth line of the whole script).
const char* kGameStart =
    "S_Init(0x20)\n"                     // 1
    "S_SetVideoMode(240, 320, 16, 0)\n"  // 2
    "init_gui()\n";                      // 3

// The checks use a substring match on standard error and output, so other text the program prints
// around the expected block does not matter.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Runs the program in the application directory (modules are found from there).
TestApp::Result runIn(const TestApp& app, const std::string& options) {
    // Changes to the application directory before running, passes --headless and --virtual-clock
    // ahead of the test's own options, and gives the application directory as the last argument.
    return app.runCommand("cd '" + app.dir() + "' && '" + QMD_QUELMARIND_PATH +
                          "' --headless --virtual-clock " + options + " '" + app.dir() + "'");
}

}  // namespace

// The first line of the report names the loaded file by its full path, while the traceback names
// it relative to the application directory as sc/part.lua. The error ends only that file: the game
// script goes on and the run exits with 0.
TEST(ErrorTraceback, CoroutineOfALoadedFileNamesItsLines) {
    TestApp app;
    app.writeScript("game.sc", std::string(kGameStart) +
                                   "lua_dofile('part.lua')\n"  // 4
                                   "print('game goes on')\n");
    app.writeScript("part.lua",
                    "local function inner()\n"              // 1
                    "  error('part failed')\n"              // 2
                    "end\n"                                 // 3
                    "local function outer() inner() end\n"  // 4
                    "outer()\n");                           // 5
    TestApp::Result r = runIn(app, "--frames 2");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "game goes on"));
    EXPECT_TRUE(contains(r.err, "quelmarind: " + app.path("sc/part.lua") +
                                    ":2: part failed\n"
                                    "stack traceback:\n"
                                    "\t[C]: in function 'error'\n"
                                    "\tsc/part.lua:2: in function 'inner'\n"
                                    "\tsc/part.lua:4: in function 'outer'\n"
                                    "\tsc/part.lua:5: in main chunk\n"))
        << r.err;
}

TEST(ErrorTraceback, RequiredModuleAndTheGameScriptInOneTraceback) {
    TestApp app;
    // The module sits in modules/ below the application directory, which runIn makes the working
    // directory, so require('helper') finds it there.
    mkdir(app.path("modules").c_str(), 0755);
    app.writeFile("modules/helper.lua",
                  "local M = {}\n"           // 1
                  "function M.explode(x)\n"  // 2
                  "  return x.field\n"       // 3
                  "end\n"                    // 4
                  "return M\n");             // 5
    app.writeScript("game.sc", std::string(kGameStart) +
                                   "local helper = require('helper')\n"  // 4
                                   "helper.explode(nil)\n");             // 5
    TestApp::Result r = runIn(app, "--frames 2");
    EXPECT_EQ(r.status, 1) << "an error in the start-up ends the run";
    // Here the message itself uses the relative path modules/helper.lua, unlike the full path of a
    // file loaded with lua_dofile. There is no [C] 'error' frame, because the failure comes from
    // indexing nil rather than from a call to error.
    EXPECT_TRUE(contains(r.err,
                         "quelmarind: modules/helper.lua:3: attempt to index local 'x' "
                         "(a nil value)\n"
                         "stack traceback:\n"
                         "\tmodules/helper.lua:3: in function 'explode'\n"
                         "\tsc/game.sc:5: in main chunk\n"))
        << r.err;
}

// A file with a syntax error fails inside the lua_dofile call, so the traceback shows that C
// function and the two game-script lines that led to it. The run still ends with status 0.
TEST(ErrorTraceback, FileThatCannotLoadShowsWhereItWasAskedFor) {
    TestApp app;
    app.writeScript("game.sc", std::string(kGameStart) +
                                   "local function load() lua_dofile('broken.lua') end\n"  // 4
                                   "load()\n");                                            // 5
    app.writeScript("broken.lua", "local a = 1\nlocal b = = 2\n");
    TestApp::Result r = runIn(app, "--frames 2");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err, app.path("sc/broken.lua") + ":2: unexpected symbol near '='\n"
                                                            "stack traceback:\n"
                                                            "\t[C]: in function 'lua_dofile'\n"
                                                            "\tsc/game.sc:4: in function 'load'\n"
                                                            "\tsc/game.sc:5: in main chunk\n"))
        << r.err;
}

TEST(ErrorTraceback, FatalPathsKeepTheirTextsAndAddTheTracebackOnStandardError) {
    // Each case gets a fresh TestApp. Its script goes after kGameStart, so the line numbers in
    // message and traceback count from 4.
    struct Case {
        const char* what;
        std::string script;  // after kGameStart
        const char* options;
        std::string message;  // after the game script's path
        std::string traceback;
    } cases[] = {
        {"timer function",
         "function _print(m) print('_print got: ' .. m) end\n"  // 4
         "local function check(n)\n"                            // 5
         "  if n > 1 then error('timer broke') end\n"           // 6
         "end\n"                                                // 7
         "function tick() check(2) end\n"                       // 8
         "lua_set_timer('tick', 40)\n",                         // 9
         "--frames 5", ":6: timer broke",
         "stack traceback:\n"
         "\t[C]: in function 'error'\n"
         "\tsc/game.sc:6: in function 'check'\n"
         "\tsc/game.sc:8: in function <sc/game.sc:8>\n"},
        {"callback",
         "function _print(m) print('_print got: ' .. m) end\n"  // 4
         "top = Container()\n"                                  // 5
         "top:setSize(240, 320)\n"                              // 6
         "top:addMouseListener(GetMouseListener())\n"           // 7
         "SetTopContainer(top)\n"                               // 8
         "function OnMousePress(id, button, x, y)\n"            // 9
         "  local t = nil\n"                                    // 10
         "  return t[x]\n"                                      // 11
         "end\n",                                               // 12
         "--frames 5 --input input.txt", ":11: attempt to index local 't' (a nil value)",
         "stack traceback:\n"
         "\tsc/game.sc:11: in function <sc/game.sc:9>\n"},
    };
    for (const Case& c : cases) {
        TestApp app;
        app.writeScript("game.sc", kGameStart + c.script);
        // Written for every case, but only the callback case passes --input. Its tap at frame 2 at
        // (10, 10) calls OnMousePress, where t[x] indexes nil.
        app.writeFile("input.txt", "2 tap 10 10\n");
        TestApp::Result r = runIn(app, c.options);
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
        // The message is the full script path followed by the case text, for example
        // "<dir>/sc/game.sc:6: timer broke". Standard error has it after "quelmarind: " and before
        // the traceback.
        const std::string message = app.path("sc/game.sc") + c.message;
        EXPECT_TRUE(contains(r.err, "quelmarind: " + message + "\n" + c.traceback))
            << c.what << "\n"
            << r.err;
        // Standard output and _print get the message alone, as before.
        EXPECT_TRUE(contains(r.out, message + "_print got: " + message + "\n")) << c.what << "\n"
                                                                                << r.out;
        // In the expected output, the bare message is followed directly by _print's line with no
        // newline between them, and the word traceback never reaches standard output.
        EXPECT_FALSE(contains(r.out, "traceback")) << c.what;
    }
}

// exitGame raises at shutdown and the run still exits with 0. The last traceback frame is a chunk
// run from the string "exitGame()", which is how the function is called.
TEST(ErrorTraceback, ErrorInExitGameIsReportedAndAMissingOneIsNot) {
    TestApp app;
    app.writeScript("game.sc", std::string(kGameStart) +
                                   "function exitGame()\n"     // 4
                                   "  error('cannot save')\n"  // 5
                                   "end\n");                   // 6
    TestApp::Result r = runIn(app, "--frames 2");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "quelmarind: " + app.path("sc/game.sc") +
                                    ":5: cannot save\n"
                                    "stack traceback:\n"
                                    "\t[C]: in function 'error'\n"
                                    "\tsc/game.sc:5: in function 'exitGame'\n"
                                    "\t[string \"exitGame()\"]:1: in main chunk\n"))
        << r.err;

    // A second game that defines no exitGame leaves standard error empty, so a missing exitGame is
    // not reported as an error.
    TestApp quiet;
    quiet.writeScript("game.sc", kGameStart);
    TestApp::Result q = runIn(quiet, "--frames 2");
    EXPECT_EQ(q.status, 0);
    EXPECT_EQ(q.err, "");
}

// Both pcalls return the plain message to the script. The first is raised in a GUI callback that
// requestFocus triggers, the second by error directly.
TEST(ErrorTraceback, ScriptsStillCatchThePlainMessage) {
    TestApp app;
    // A callback fails inside a script's own call (requestFocus makes the GUI call back):
    // the script's pcall gets the message as it was raised, and nothing is reported.
    app.writeScript("game.sc", std::string(kGameStart) +
                                   "top = Container()\n"                               // 4
                                   "top:setSize(240, 320)\n"                           // 5
                                   "top:setFocusable(true)\n"                          // 6
                                   "top:setActionEventId('top')\n"                     // 7
                                   "top:addFocusListener(GetFocusListener())\n"        // 8
                                   "SetTopContainer(top)\n"                            // 9
                                   "function OnFocusAction() error('no focus') end\n"  // 10
                                   "local ok, e = pcall(top.requestFocus, top)\n"
                                   "print('caught [' .. tostring(e) .. ']')\n"
                                   "local ok2, e2 = pcall(error, 'plain')\n"
                                   "print('caught [' .. e2 .. ']')\n");
    TestApp::Result r = runIn(app, "--frames 2");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "caught [" + app.path("sc/game.sc") + ":10: no focus]\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "caught [plain]\n")) << r.out;
    EXPECT_EQ(r.err, "");
}
