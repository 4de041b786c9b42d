// quelmarind --check: every script of a game directory is loaded without running, each one
// that does not load is reported as file:line, and the exit status tells whether all load.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "TestApp.h"

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A game directory whose scripts all load: scrambled dialect source, a precompiled chunk
// made by qmd-pack, scripts in a subdirectory, a plain module, and files that are not
// scripts.
void writeGoodGame(const TestApp& app) {
    app.writeScript("game.sc",
                    "S_Init(0x20)\n"
                    "for i = 1, 3 do if i == 2 then continue end print(L\"wide\") end\n"
                    "error('never runs')\n");
    app.writeScript("helper.lua", "helperRan = true\n");
    mkdir(app.path("sc/levels").c_str(), 0755);
    app.writeScript("levels/one.sc", "return { size = 3 }\n");
    app.writeFile("compiled.src", "local t = {} for i = 1, 2 do t[i] = i end return t\n");
    mkdir(app.path("modules").c_str(), 0755);
    app.writeFile("modules/util.lua", "return { twice = function(x) return 2 * x end }\n");
    app.writeFile("sc/notes.txt", "not a script = =\n");
    app.writeFile("img/readme.lua", "not looked at = =\n");
}

// compiled.src compiled by qmd-pack into the chunk sc/compiled.sc.
TestApp::Result compileChunk(const TestApp& app) {
    return app.runCommand(std::string("'") + QMD_PACK_PATH + "' compile '" +
                          app.path("compiled.src") + "' '" + app.path("sc/compiled.sc") + "'");
}

TestApp::Result check(const TestApp& app, const std::string& environment = "",
                      const std::string& options = "") {
    return app.runCommand(environment + " '" + QMD_QUELMARIND_PATH + "' --check " + options + " '" +
                          app.dir() + "'");
}

}  // namespace

TEST(ScriptCheck, AllScriptsLoad) {
    TestApp app;
    writeGoodGame(app);
    TestApp::Result pack = compileChunk(app);
    ASSERT_EQ(pack.status, 0) << pack.err;
    // No display and no usable video driver: nothing of SDL is started.
    TestApp::Result r = check(app, "env -u DISPLAY SDL_VIDEODRIVER=none");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "quelmarind: 5 scripts checked, all load\n");
}

TEST(ScriptCheck, BrokenScriptsAreNamedWithTheirLines) {
    TestApp app;
    writeGoodGame(app);
    // The precompiled chunk is cut short.
    TestApp::Result pack = compileChunk(app);
    ASSERT_EQ(pack.status, 0) << pack.err;
    std::string chunk = app.readFile("sc/compiled.sc");
    app.writeFile("sc/compiled.sc", chunk.substr(0, chunk.size() / 2));
    app.writeScript("levels/two.sc", "local a = 1\n\nlocal b = = 2\n");
    app.writeScript("wide.lua", "local s = L\"unterminated\nreturn s\n");
    app.writeFile("modules/bad.lua", "local M = {}\nfunction M.f( return M\n");
    // Stored without scrambling: read as scrambled, it is not Lua.
    app.writeFile("sc/plain.sc", "print('hello')\n");
    const std::string longName(80, 'x');
    app.writeScript(longName + ".lua", "\n\nreturn +\n");

    TestApp::Result r = check(app);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "quelmarind: 10 scripts checked, 6 errors\n");
    const std::string expected[] = {
        "sc/compiled.sc: ",
        "sc/levels/two.sc:3: unexpected symbol near '='\n",
        "sc/wide.lua:1: ",
        "modules/bad.lua:2: ",
        "sc/plain.sc is not scrambled: run qmd-pack scramble (or check with --dev)\n",
        "sc/" + longName + ".lua:3: unexpected symbol near '+'\n",
    };
    for (const std::string& line : expected) {
        EXPECT_TRUE(contains(r.err, line)) << line << "\n" << r.err;
    }
    EXPECT_FALSE(contains(r.err, "game.sc")) << r.err;
    EXPECT_FALSE(contains(r.err, "notes.txt")) << r.err;
    EXPECT_FALSE(contains(r.err, "never runs")) << r.err;
    EXPECT_FALSE(contains(r.err, app.dir())) << r.err;
    // A file that is not text gives a message without control characters.
    for (char c : r.err) {
        EXPECT_TRUE(c == '\n' || c == '\t' || static_cast<unsigned char>(c) >= 0x20) << r.err;
    }
}

TEST(ScriptCheck, MissingGameScriptAndBadDirectory) {
    TestApp app;
    TestApp::Result r = check(app);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "sc/game.sc: missing")) << r.err;

    TestApp::Result bad = app.runCommand(std::string("'") + QMD_QUELMARIND_PATH + "' --check '" +
                                         app.path("no-such-dir") + "'");
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(contains(bad.err, "is not a directory")) << bad.err;
}

// Author mode: plain-source scripts load as the game under --dev would load them, and
// sc/game.lua may stand for sc/game.sc; their errors keep the author's lines.
TEST(ScriptCheck, AuthorModeChecksPlainSource) {
    TestApp app;
    app.writeFile("sc/game.lua", "for i = 1, 3 do if i == 2 then continue end end\n");
    app.writeFile("sc/plain.sc", "print(L\"wide\")\n");
    app.writeScript("scrambled.sc", "return 1\n");
    TestApp::Result r = check(app, "", "--dev");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "quelmarind: 3 scripts checked, all load\n");

    app.writeFile("sc/plain.sc", "local a = 1\n\nlocal b = = 2\n");
    r = check(app, "", "--dev");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "sc/plain.sc:3: unexpected symbol near '='\n");
    // Shipping: neither plain file loads, and the game script is missing.
    r = check(app);
    EXPECT_TRUE(contains(r.err, "sc/game.sc: missing")) << r.err;
    EXPECT_TRUE(contains(r.err, "sc/game.lua is not scrambled")) << r.err;
}
