// quelmarind --check --lint: luacheck over the game's scripts after the dialect translation,
// with the engine's names known and the globals seen across files; findings name the author's
// files and lines.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "TestApp.h"

namespace {

// Bounds the run with coreutils timeout, which ends a hung lint with status 124 rather than
// stalling the suite; the caller compares the status with 0 or 1.
TestApp::Result lint(const TestApp& app) {
    return app.runCommand("timeout 120 '" + std::string(QMD_QUELMARIND_PATH) +
                          "' --check --lint '" + app.dir() + "'");
}

}  // namespace

TEST(ScriptLint, FindsMisspeltCallbacksUnusedAndShadowingLocalsOnTheAuthorsLines) {
    TestApp app;
    // Dialect lines (continue, wide strings) before the findings: the lines stay the author's.
    app.writeScript("game.sc",
                    "S_Init(0x20)\n"                                                  // 1
                    "Game = { level = 1 }\n"                                          // 2
                    "for i = 1, 3 do\n"                                               // 3
                    "    if i == 2 then continue end\n"                               // 4
                    "    print(L\"wide\", i)\n"                                       // 5
                    "end\n"                                                           // 6
                    "function OnActoin(id)\n"                                         // 7
                    "    print(id)\n"                                                 // 8
                    "end\n"                                                           // 9
                    "function OnAction(id, _button)\n"                                // 10
                    "    local spare = 3\n"                                           // 11
                    "    print(id, Helper.twice(Game.level), xml, bit.band(1, 3))\n"  // 12
                    "end\n"                                                           // 13
                    "lua_set_timer(\"Tick\", 100)\n");                                // 14
    app.writeScript("helper.lua",
                    "Helper = {}\n"                          // 1
                    "local count = 0\n"                      // 2
                    "function Helper.twice(x)\n"             // 3
                    "    local count = 2 * x\n"              // 4
                    "    return count\n"                     // 5
                    "end\n"                                  // 6
                    "function Tick()\n"                      // 7
                    "    Game.level = Game.levle + count\n"  // 8
                    "end\n");                                // 9
    TestApp::Result r = lint(app);
    // Warnings alone give status 1, while every script still loads, so stderr stays empty and all
    // findings go to stdout between the two summary lines.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "quelmarind: 2 scripts checked, all load\n"
              "sc/game.sc:7: (W111) setting global 'OnActoin' that no script reads and the "
              "engine does not call (misspelt?)\n"
              "sc/game.sc:11: (W211) unused variable 'spare'\n"
              "sc/helper.lua:4: (W431) shadowing upvalue 'count' on line 2\n"
              "quelmarind: 2 scripts linted, 3 warnings\n");
}

// S_Initt is one letter off a known engine global (W113), and bandd is not a field of the engine's
// bit library (W143). string.format and wstring are known names, so the other lines give nothing.
TEST(ScriptLint, UndefinedGlobalsAndUnknownEngineFields) {
    TestApp app;
    app.writeScript("game.sc",
                    "S_Init(0x20)\n"
                    "S_Initt(0x20)\n"
                    "local t = bit.bandd(1, 2)\n"
                    "return t, string.format('%d', 1), wstring\n");
    TestApp::Result r = lint(app);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out,
              "quelmarind: 1 scripts checked, all load\n"
              "sc/game.sc:2: (W113) accessing undefined variable 'S_Initt'\n"
              "sc/game.sc:3: (W143) accessing undefined field 'bandd' of global 'bit'\n"
              "quelmarind: 1 scripts linted, 2 warnings\n");
}

// The sample game's scripts are scrambled with qmd-pack into sc/, because a shipping check reads
// .sc files as scrambled; the lint must then give no warnings at all.
TEST(ScriptLint, TheSampleGameLintsClean) {
    TestApp app;
    mkdir(app.path("sc").c_str(), 0755);
    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QMD_DEMO_DIR "/sc")) {
        const std::string name = entry.path().filename().string();
        TestApp::Result pack =
            app.runCommand(std::string("'") + QMD_PACK_PATH + "' scramble '" +
                           entry.path().string() + "' '" + app.path("sc/" + name) + "'");
        ASSERT_EQ(pack.status, 0) << pack.err;
        ++scripts;
    }
    // At least 7 files are required so that an empty or wrong demo directory cannot pass with "0
    // scripts".
    ASSERT_GE(scripts, 7);
    TestApp::Result r = lint(app);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const std::string n = std::to_string(scripts);
    // Both summaries count every copied file, so each one loaded and was linted.
    EXPECT_EQ(r.out, "quelmarind: " + n + " scripts checked, all load\nquelmarind: " + n +
                         " scripts linted, 0 warnings\n");
}

// --lint alone is a usage error: status 2 and a message, with no scripts read.
TEST(ScriptLint, NeedsCheck) {
    TestApp app;
    TestApp::Result r =
        app.runCommand("'" + std::string(QMD_QUELMARIND_PATH) + "' --lint '" + app.dir() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--lint needs --check"), std::string::npos) << r.err;
}

// The names the lint knows are the running engine's: a script that reads every global,
// library field and class the engine has registered once its start-up is done (as the
// script reference's check lists them) lints clean.
TEST(ScriptLint, KnowsEveryNameTheRunningEngineRegisters) {
    // First the game runs the registry lister for 5 frames; it prints one line per registered name
    // as "kind name [field]".
    TestApp names;
    std::ifstream lister(QMD_DEMO_DIR "/../tests/docs/registry-names.lua");
    names.writeScript("game.sc", std::string(std::istreambuf_iterator<char>(lister),
                                             std::istreambuf_iterator<char>()));
    TestApp::Result run = names.run("--frames 5");
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::string script;
    int read = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind;
        std::string name;
        std::string field;
        // On a line with fewer words the later strings stay empty; only kinds global, library,
        // class and field are used, and other lines are skipped.
        words >> kind >> name >> field;
        if (kind == "global" || kind == "library" || kind == "class") {
            script += "print(" + name + ")\n";
            ++read;
        } else if (kind == "field") {
            script += "print(" + name + "." + field + ")\n";
            ++read;
        }
    }
    // More than 200 names are required so that a lister printing little cannot make the lint pass
    // trivially.
    ASSERT_GT(read, 200);
    TestApp app;
    app.writeScript("game.sc", script);
    // The generated script reads every name and is linted in a fresh directory; any name missing
    // from the lint's list would show up as a W113 or W143 warning.
    TestApp::Result r = lint(app);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out,
              "quelmarind: 1 scripts checked, all load\n"
              "quelmarind: 1 scripts linted, 0 warnings\n");
}
