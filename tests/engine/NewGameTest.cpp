// quelmarind --new DIR: the game it writes loads and plays under --dev as an author would run
// it: the title screen with its button, a round in which a tap on the star scores, and the best
// score saved in conf/ at the round's end.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "SdlTestSupport.h"
#include "TestApp.h"

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The colour 0xRRGGBB as a screenshot of the game's 16-bit (5-6-5) screen holds it.
Uint32 onScreen(Uint32 rgb) {
    return rgb & 0xF8FCF8;
}

class NewGame : public ::testing::Test {
  protected:
    TestApp::Result quelmarind(const std::string& options) const {
        return mApp.runCommand("'" + std::string(QMD_QUELMARIND_PATH) + "' " + options);
    }
    TestApp::Result play(const std::string& options) const {
        return quelmarind("--dev --headless --virtual-clock " + options + " '" + mGame + "'");
    }
    // The screenshot the last play wrote.
    SDL_Surface* shot(const char* name) const { return SDL_LoadBMP(mApp.path(name).c_str()); }

    TestApp mApp;
    const std::string mGame = mApp.path("mygame");
};

}  // namespace

TEST_F(NewGame, WritesAGameThatPlaysUnderDev) {
    TestApp::Result made = quelmarind("--new '" + mGame + "'");
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(contains(made.out, "quelmarind --dev " + mGame)) << made.out;
    for (const char* file : {"sc/game.sc", "xml/sprites.xml", "img/star.png", "img/button.png"}) {
        EXPECT_FALSE(mApp.readFile(std::string("mygame/") + file).empty()) << file;
    }
    TestApp::Result check = quelmarind("--check --lint --dev '" + mGame + "'");
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    // The title screen: its background and the button drawn from the generated sheet.
    TestApp::Result title = play("--frames 20 --screenshot '" + mApp.path("title.bmp") + "'");
    ASSERT_EQ(title.status, 0) << title.err;
    EXPECT_EQ(title.err, "");
    SDL_Surface* screen = shot("title.bmp");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(isColour(screen, 4, 4, onScreen(0x182040))) << colourText(screen, 4, 4);
    EXPECT_TRUE(isColour(screen, 70, 212, onScreen(0x3465A4))) << colourText(screen, 70, 212);
    SDL_FreeSurface(screen);

    // Play, then a tap on the star where the round puts it: the round's screen.
    mApp.writeFile("taps.txt", "5 tap 120 216\n30 tap 120 160\n");
    const std::string taps = "--input '" + mApp.path("taps.txt") + "'";
    TestApp::Result round =
        play(taps + " --frames 40 --screenshot '" + mApp.path("round.bmp") + "'");
    ASSERT_EQ(round.status, 0) << round.err;
    screen = shot("round.bmp");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(isColour(screen, 4, 300, onScreen(0x103028))) << colourText(screen, 4, 300);
    SDL_FreeSurface(screen);

    // The whole round (15 s), then the fade back to the title: the best score is saved.
    TestApp::Result whole = play(taps + " --frames 460");
    ASSERT_EQ(whole.status, 0) << whole.err;
    TestApp::Result saved =
        mApp.runCommand("'" + std::string(QMD_PACK_PATH) + "' save-decode '" + mGame +
                        "/conf/best.xml' '" + mApp.path("best.txt") + "'");
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(mApp.readFile("best.txt"), "<best score=\"1\"/>");
}

TEST_F(NewGame, LeavesADirectoryWithFilesAlone) {
    ASSERT_EQ(mkdir(mGame.c_str(), 0755), 0);
    mApp.writeFile("mygame/notes.txt", "mine");
    TestApp::Result made = quelmarind("--new '" + mGame + "'");
    EXPECT_EQ(made.status, 1);
    EXPECT_TRUE(contains(made.err, "cannot make a new game in " + mGame +
                                       ": it already holds files: choose a new directory"))
        << made.err;
    EXPECT_EQ(mApp.readFile("mygame/notes.txt"), "mine");
    EXPECT_TRUE(mApp.readFile("mygame/sc/game.sc").empty());
}
