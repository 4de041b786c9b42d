// The mistakes a new author makes, each with the message that names it: what is wrong and
// where, in the author's terms.
#include <gtest/gtest.h>

#include <string>

#include "TestApp.h"

namespace {

// The setup shared by most cases: SDL initialised, a 240 by 320 video mode, and a top container of
// the same size.
const std::string kScreen =
    "S_Init(0x20)\nS_SetVideoMode(240, 320, 16, 0)\ninit_gui()\n"
    "top = Container()\ntop:setSize(240, 320)\nSetTopContainer(top)\n";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST(AuthorMessages, EachMistakeIsNamed) {
    struct Case {
        const char* what;
        std::string game;
        bool scrambled;
        // A non-empty value is written to input.txt and passed with --input.
        std::string input;  // a replay, or none
        int status;
        // Only the first "DIR" is replaced with the test's directory.
        std::string message;  // a line of standard error or output, "DIR" the game directory
        // Empty means no check.
        std::string absent;   // a text that must not appear on standard error
    } const cases[] = {
        {"a plain file in sc/", kScreen, false, "", 1,
         "quelmarind: sc/game.sc is not scrambled: run qmd-pack scramble\n", ""},
        {"no OnAction",
         kScreen + "label = Label()\nlabel:setSize(40, 20)\nlabel:setActionEventId('go')\n"
                   "label:addActionListener(GetActionListener())\ntop:add(label, 10, 10)\n",
         true, "2 tap 20 20\n", 1,
         "quelmarind: OnAction is not defined (action 'go' from a Label)\n", ""},
        {"lua_sleep in a timer",
         kScreen + "function Nap() lua_sleep(10) end\nlua_set_timer('Nap', 40)\n", true, "", 1,
         "quelmarind: lua_sleep cannot wait in a callback or timer: they run on the main thread; "
         "start a coroutine\n",
         ""},
        {"lua_dofile of a missing file", kScreen + "lua_dofile('nothere.sc')\n", true, "", 0,
         "quelmarind: cannot open DIR/sc/nothere.sc: No such file or directory\n", ""},
        {"a wide string where a string is checked",
         kScreen + "print(select(2, pcall(S_WM_SetCaption, L'x', 'y')))\n", true, "", 0,
         "bad argument #1 to '?' (string expected, got wstring)", ""},
        {"a syntax error", "S_Init(0x20)\nlocal x = = 1\n", true, "", 1,
         "game.sc:2:", "did not set a video mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh directory, so nothing from an earlier case is left.
        TestApp app;
        if (c.scrambled) {
            app.writeScript("game.sc", c.game);
        } else {
            app.writeFile("sc/game.sc", c.game);
        }
        // Five frames bound the run, including the replayed tap on frame 2.
        std::string options = "--frames 5";
        if (!c.input.empty()) {
            app.writeFile("input.txt", c.input);
            options += " --input " + app.path("input.txt");
        }
        TestApp::Result r = app.run(options);
        EXPECT_EQ(r.status, c.status) << r.err;
        std::string message = c.message;
        const std::size_t dir = message.find("DIR");
        if (dir != std::string::npos) {
            message.replace(dir, 3, app.dir());
        }
        // The message counts if it appears on either standard error or standard output.
        EXPECT_TRUE(contains(r.err, message) || contains(r.out, message)) << r.err;
        if (!c.absent.empty()) {
            // The absent text is checked on standard error only.
            EXPECT_FALSE(contains(r.err, c.absent)) << r.err;
        }
    }
}
