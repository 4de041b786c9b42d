// The spot-the-difference game as a player plays it: the program runs a small puzzle from a
// replayed input file (two differences found, one wrong tap, one hint) and the final screen
// is checked pixel by pixel; the frame-rate display is off after start-up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SDL.h>

#include <string>

#include "GameTestSupport.h"
#include "SdlTestSupport.h"
#include "TestApp.h"
#include "sprites/PngWriter.h"

namespace {

// The puzzle: three 30 x 30 differences; the container rests at (0, -5), so the upper
// picture (the difference view) covers the screen's rows 0 to 159 and the lower one (the
// main widget, the plain picture) rows 160 to 319.
const char* kPuzzle = R"(
S_Init(0x20)
S_SetVideoMode(240, 320, 32, 0)
S_ShowCursor(0)
init_gui()
SetEnableFPS(true)   -- start-up code: the game's frame switches the display off again
hits = {}
function Find_Diff_On_Hit(found)
    hits[#hits + 1] = found and "hit" or "miss"
    if not found then box:shake() end
end
function OnMousePress() end
function OnMouseRelease() end
function exitGame()
    print("hits " .. table.concat(hits, ",") .. " at " .. box:getX() .. "," .. box:getY())
end
box = FindDiffContainer()
box:setSize(240, 325)
box:setPosition(0, -5)
SetTopContainer(box)
upper = FindDiffPic()
lower = FindDiffPic()
upper:setSize(240, 160)
lower:setSize(240, 160)
box:add(upper, 0, 5)
box:add(lower, 0, 165)
upper:setGameImgPath("img")
lower:setPic("a.png")
lower:setDiffNumber(-1)
local frame = 0
function probe()
    frame = frame + 1
    if frame == 9 then upper:help() end
    if frame == 10 and FPS_LATER then SetEnableFPS(true) end
end
lua_set_timer("probe", 0)
)";

struct Corner {
    int x;
    int y;
    Uint32 rgb;
};

class FindDiffGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto write = [this](const std::string& name, SDL_Surface* picture) {
            mApp.writeFile(name, PngWriter::encode(picture));
        };
        SDL_Surface* plain = makePatternPicture(240, 160, kPlainBlue);
        SDL_Surface* diff = makePatternPicture(240, 160, kDiffBlue);
        write("a.png", plain);
        write("a_diff.png", diff);
        SDL_FreeSurface(plain);
        SDL_FreeSurface(diff);
        mApp.writeFile("a.xml",
                       diffFile({{100, 20, 30, 30}, {170, 100, 30, 30}, {20, 100, 30, 30}}));
        mkdir(mApp.path("img").c_str(), 0755);
        writeMarkerImages(write, "img");
        mApp.writeFile("input.txt",
                       "# the first difference, in the difference view\n"
                       "2 tap 115 35\n"
                       "# a wrong tap: a miss and a shake\n"
                       "3 tap 60 60\n"
                       "# the second difference, in the plain picture, after the shake\n"
                       "7 tap 185 275\n");
    }

    // Runs the puzzle for 20 frames; the screenshot is loaded into mShot.
    TestApp::Result play(const std::string& extra = "") {
        mApp.writeScript("game.sc", extra + kPuzzle);
        TestApp::Result r = mApp.run("--frames 20 --input " + mApp.path("input.txt") +
                                     " --screenshot " + mApp.path("shot.bmp"));
        mShot = SDL_LoadBMP(mApp.path("shot.bmp").c_str());
        return r;
    }
    void TearDown() override { SDL_FreeSurface(mShot); }

    // Whether any pixel of the overlay text's place (8, 40), "FPS:nn" in 8 x 8 glyphs, is red.
    // The glyphs are blended onto the picture (a step off pure red there); the pictures'
    // blue is never below 0x40, so a red pixel can only be text.
    bool overlayShown() const {
        for (int y = 40; y < 48; ++y) {
            for (int x = 8; x < 8 + 8 * 8; ++x) {
                Uint8 r = 0;
                Uint8 g = 0;
                Uint8 b = 0;
                SDL_GetRGB(pixelAt(mShot, x, y), mShot->format, &r, &g, &b);
                if (r >= 0xF8 && g <= 8 && b <= 8) {
                    return true;
                }
            }
        }
        return false;
    }

    TestApp mApp;
    SDL_Surface* mShot = nullptr;
};

}  // namespace

TEST_F(FindDiffGameTest, PlaysAPuzzleFromReplayedInput) {
    TestApp::Result r = play();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("hits hit,miss,hit at 0,-5\n"), std::string::npos) << r.out;
    ASSERT_NE(mShot, nullptr);

    // The lower picture is the main one: plain everywhere, also where differences were found.
    for (auto [x, y] : {std::pair{50, 20}, {185, 115}, {115, 35}, {35, 115}}) {
        EXPECT_TRUE(isColour(mShot, x, 160 + y, patternColour(x, y, kPlainBlue)))
            << x << "," << y << ": " << colourText(mShot, x, 160 + y);
    }
    // The upper one pastes in every difference and frames them: found ones with the target
    // marker, the hinted one with the help marker (each frame 2 px outside its region).
    for (auto [x, y] : {std::pair{115, 35}, {185, 115}, {35, 115}}) {
        EXPECT_TRUE(isColour(mShot, x, y, patternColour(x, y, kDiffBlue)))
            << x << "," << y << ": " << colourText(mShot, x, y);
    }
    EXPECT_TRUE(isColour(mShot, 50, 20, patternColour(50, 20, kPlainBlue)));
    const Corner corners[] = {
        {98, 18, kTargetQuarters[0]},  {128, 18, kTargetQuarters[1]},
        {98, 48, kTargetQuarters[2]},  {128, 48, kTargetQuarters[3]},
        {102, 18, kTargetLine},        {98, 22, kTargetVline},
        {168, 98, kTargetQuarters[0]}, {198, 128, kTargetQuarters[3]},
        {18, 98, kHelpQuarters[0]},    {48, 128, kHelpQuarters[3]},
        {22, 98, kHelpLine},           {18, 102, kHelpVline},
        {10, 158, kBottomLine},        {10, 318, kBottomLine},
    };
    for (const Corner& c : corners) {
        EXPECT_TRUE(isColour(mShot, c.x, c.y, c.rgb))
            << c.x << "," << c.y << ": " << colourText(mShot, c.x, c.y);
    }
    // SetEnableFPS(true) at the top of the game script is undone by the game's start-up.
    EXPECT_FALSE(overlayShown());

    // The same run again gives the same screen.
    SDL_Surface* first = mShot;
    mShot = nullptr;
    play();
    ASSERT_NE(mShot, nullptr);
    EXPECT_EQ(firstDifference(mShot, first), "");
    SDL_FreeSurface(first);
}

TEST_F(FindDiffGameTest, FrameRateShownWhenSwitchedOnAfterStartUp) {
    TestApp::Result r = play("FPS_LATER = true\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_NE(mShot, nullptr);
    EXPECT_TRUE(overlayShown());
}
