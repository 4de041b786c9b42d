// What the screen shows: screenshots of headless runs compared pixel by pixel with pictures
// the tests build themselves.
#include <SDL.h>
#include <SDL_gfxPrimitives.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "SdlTestSupport.h"
#include "TestApp.h"
#include "sprites/PngWriter.h"

namespace {

// A touch-screen game hides the mouse pointer, which SDL would otherwise draw into the screen.
const char* kGameStart =
    "S_Init(0x20)\n"
    "S_SetVideoMode(240, 320, 16, 0)\n"
    "S_ShowCursor(0)\n"
    "init_gui()\n";

// A 240x320 surface in the game's 16-bit format, black.
SDL_Surface* screenLike() {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 240, 320, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(s, nullptr, 0);
    return s;
}

// Number of pixels whose colour differs; the first difference goes to *where.
int differences(SDL_Surface* actual, SDL_Surface* expected, std::string* where) {
    int count = 0;
    for (int y = 0; y < expected->h; ++y) {
        for (int x = 0; x < expected->w; ++x) {
            // The screenshot holds the screen's colours widened to 24 bits: map them back.
            Uint8 r1, g1, b1, r2, g2, b2;
            SDL_GetRGB(pixelAt(actual, x, y), actual->format, &r1, &g1, &b1);
            SDL_GetRGB(pixelAt(expected, x, y), expected->format, &r2, &g2, &b2);
            if (SDL_MapRGB(expected->format, r1, g1, b1) != pixelAt(expected, x, y)) {
                if (count++ == 0) {
                    *where = "(" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                             std::to_string(r1) + "," + std::to_string(g1) + "," +
                             std::to_string(b1) + " not " + std::to_string(r2) + "," +
                             std::to_string(g2) + "," + std::to_string(b2);
                }
            }
        }
    }
    return count;
}

// The screenshot is a BMP, or a PNG when its name ends in ".png".
void expectScreen(const TestApp& app, const std::string& options, SDL_Surface* expected,
                  const std::string& file = "shot.bmp") {
    TestApp::Result r = app.run(options + " --screenshot " + app.path(file));
    ASSERT_EQ(r.status, 0) << r.err;
    const bool png = file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
    SDL_Surface* shot =
        png ? IMG_Load(app.path(file).c_str()) : SDL_LoadBMP(app.path(file).c_str());
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->w, 240);
    ASSERT_EQ(shot->h, 320);
    std::string where;
    EXPECT_EQ(differences(shot, expected, &where), 0) << "first at " << where;
    SDL_FreeSurface(shot);
}

void drawText(SDL_Surface* s, int x, int y, const char* text) {
    gfxPrimitivesSetFont(nullptr, 8, 8);
    stringColor(s, static_cast<Sint16>(x), static_cast<Sint16>(y), text, 0xFF0000FF);
}

// An RGBA picture: colour bands, opaque.
SDL_Surface* bands(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x000000FF, 0x0000FF00,
                                          0x00FF0000, 0xFF000000);
    for (int y = 0; y < h; ++y) {
        Uint32 colour = SDL_MapRGBA(s->format, static_cast<Uint8>(y * 7), 200,
                                    static_cast<Uint8>(255 - y), 255);
        SDL_Rect row{0, static_cast<Sint16>(y), static_cast<Uint16>(w), 1};
        SDL_FillRect(s, &row, colour);
    }
    return s;
}

class Screen : public ::testing::Test {
  protected:
    void SetUp() override { SDL_Init(0); }
    void TearDown() override { SDL_Quit(); }
};

}  // namespace

TEST_F(Screen, OverlayTextIsRedAtEightFortyWithLineBreaks) {
    TestApp app;
    app.writeScript("game.sc",
                    std::string(kGameStart) + "lua_SetNotifyText('Score 10\\nTime 3')\n");
    SDL_Surface* expected = screenLike();
    drawText(expected, 8, 40, "Score 10");
    drawText(expected, 8, 48, "Time 3");
    expectScreen(app, "--frames 2", expected);
    SDL_FreeSurface(expected);
}

TEST_F(Screen, NotifyTextKeepsItsFirst255Characters) {
    TestApp app;
    // 255 characters in lines of 20, then more that must be cut off.
    app.writeScript("game.sc", std::string(kGameStart) +
                                   "local t = string.rep(string.rep('a', 19) .. '\\n', 12) .. "
                                   "'bbbbbbbbbbbbbbb' .. string.rep('c', 45)\n"
                                   "assert(#t == 300)\n"
                                   "lua_SetNotifyText(t)\n");
    SDL_Surface* expected = screenLike();
    for (int line = 0; line < 12; ++line) {
        drawText(expected, 8, 40 + 8 * line, std::string(19, 'a').c_str());
    }
    drawText(expected, 8, 40 + 8 * 12, std::string(15, 'b').c_str());
    expectScreen(app, "--frames 1", expected);
    SDL_FreeSurface(expected);
}

TEST_F(Screen, FrameRateTextShowsZeroThenTheRateOfWholeSecondWindows) {
    TestApp app;
    // Switched on in the first frame: the game's start-up switches off what the script's
    // top-level code chose.
    app.writeScript("game.sc", std::string(kGameStart) + "lua_sleep(0)\nSetEnableFPS(true)\n");
    SDL_Surface* expected = screenLike();
    drawText(expected, 8, 40, "FPS:0");
    expectScreen(app, "--frames 40", expected);
    SDL_FreeSurface(expected);

    // 52 frames counted in a 2040 ms window: divided by 2 whole seconds, 26. Nothing clears
    // the screen without a top widget, so the new text lies on the old one.
    expected = screenLike();
    drawText(expected, 8, 40, "FPS:0");
    drawText(expected, 8, 40, "FPS:26");
    expectScreen(app, "--frames 60", expected);
    SDL_FreeSurface(expected);
}

TEST_F(Screen, SwitchingTheRateOffKeepsTheLastTextAndEmptyTextClearsIt) {
    // The rate is on until "FPS:26" is written (frame 52), switched off at frame 70, and the
    // screen is cleared at frame 120: had the rate stayed on, frame 103 would have written
    // "FPS:25" and the overlay would now show that. Then the empty text ends the overlay.
    TestApp app;
    app.writeScript("game.sc", std::string(kGameStart) +
                                   "lua_sleep(0)\n"  // on from frame 1, as before
                                   "SetEnableFPS(true)\n"
                                   "lua_sleep(2760)\n"
                                   "SetEnableFPS(false)\n"
                                   "lua_sleep(2000)\n"
                                   "DrawLoadingScreen()\n"
                                   "lua_sleep(400)\n"
                                   "lua_SetNotifyText('')\n"
                                   "DrawLoadingScreen()\n");
    SDL_Surface* expected = screenLike();
    drawText(expected, 8, 40, "FPS:26");
    expectScreen(app, "--frames 122", expected);
    SDL_FreeSurface(expected);

    expected = screenLike();
    expectScreen(app, "--frames 140", expected);
    SDL_FreeSurface(expected);
}

TEST_F(Screen, LoadingPictureSitsInTheLowerRightCornerOnBlack) {
    TestApp app;
    SDL_Surface* picture = bands(40, 30);
    ASSERT_TRUE(PngWriter::save(picture, app.path("img/loading.png")));
    app.writeScript("game.sc", std::string(kGameStart) + "DrawLoadingScreen()\n");
    SDL_Surface* expected = screenLike();
    SDL_Rect at{200, 290, 0, 0};
    SDL_BlitSurface(picture, nullptr, expected, &at);
    expectScreen(app, "--frames 1", expected);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(picture);
}

TEST_F(Screen, FullScreenLoadingPictureLandsAtTheOrigin) {
    TestApp app;
    SDL_Surface* picture = bands(240, 320);
    ASSERT_TRUE(PngWriter::save(picture, app.path("img/loading.png")));
    app.writeScript("game.sc", std::string(kGameStart) + "DrawLoadingScreen()\n");
    SDL_Surface* expected = screenLike();
    SDL_BlitSurface(picture, nullptr, expected, nullptr);
    expectScreen(app, "--frames 1", expected);
    expectScreen(app, "--frames 1", expected, "shot.png");
    SDL_FreeSurface(expected);
    SDL_FreeSurface(picture);
}

TEST_F(Screen, MissingLoadingPictureLeavesTheScreenBlack) {
    TestApp app;
    app.writeScript("game.sc", std::string(kGameStart) + "DrawLoadingScreen()\n");
    SDL_Surface* expected = screenLike();
    expectScreen(app, "--frames 1", expected);
    SDL_FreeSurface(expected);
}
