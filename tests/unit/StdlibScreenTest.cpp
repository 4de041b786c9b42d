// The engine library's visual results on the screen the program writes: a transition's end
// position and a scene fade's in-between frame, pixel for pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "SdlTestSupport.h"
#include "TestApp.h"

namespace {

// Full red and blue as the 16-bit screen keeps them (5 bits each), in the screenshot.
constexpr Uint32 kScreenRed = 0xF80000;
constexpr Uint32 kScreenBlue = 0x0000F8;

const char* kScreen =
    "S_Init(0x20)\n"
    "S_SetVideoMode(240, 320, 16, 0)\n"
    "init_gui()\n"
    "local function panel(r, g, b)\n"
    "    local c = Container() c:setSize(240, 320) c:setOpaque(true) c:setBaseColor(r, g, b)\n"
    "    return c\n"
    "end\n";

// The screen after the frames, as a surface (freed by the caller).
SDL_Surface* shotAfter(const TestApp& app, int frames, const std::string& name) {
    TestApp::Result r =
        app.run("--frames " + std::to_string(frames) + " --screenshot " + app.path(name));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return SDL_LoadBMP(app.path(name).c_str());
}

}  // namespace

TEST(StdlibScreen, TransitionEndsExactlyAtItsTarget) {
    TestApp app;
    // A bouncing 20 x 20 red box from (0, 0) to (100, 50) over 200 ms, done by frame 5.
    app.writeScript("game.sc", std::string(kScreen) +
                                   "local transition = require 'transition'\n"
                                   "top = panel(0, 0, 0) SetTopContainer(top)\n"
                                   "box = panel(255, 0, 0) box:setSize(20, 20) top:add(box, 0, 0)\n"
                                   "transition.to(box, {x = 100, y = 50, time = 200,\n"
                                   "    easing = 'outBounce'})\n");
    SDL_Surface* shot = shotAfter(app, 8, "end.bmp");
    ASSERT_NE(shot, nullptr) << SDL_GetError();
    EXPECT_EQ(countColour(shot, 100, 50, 20, 20, kScreenRed), 400);
    EXPECT_EQ(countColour(shot, 0, 0, 240, 320, kScreenRed), 400);
    SDL_FreeSurface(shot);
}

TEST(StdlibScreen, FadeDarkensTheOldSceneAndLightensTheNewOneAlike) {
    TestApp app;
    // A red scene fades to a blue one over 400 ms from 1000: the frame at 1120 (frame 3) shows
    // the red under black of alpha 153, the frame at 1280 (frame 7) the blue under the same.
    app.writeScript("game.sc", std::string(kScreen) +
                                   "local scene = require 'scene'\n"
                                   "scene.define('red', {create = function() return panel(255, "
                                   "0, 0) end})\n"
                                   "scene.define('blue', {create = function() return panel(0, "
                                   "0, 255) end})\n"
                                   "scene.go('red')\n"
                                   "scene.go('blue', {effect = 'fade', time = 400})\n");
    SDL_Surface* darker = shotAfter(app, 3, "darker.bmp");
    SDL_Surface* lighter = shotAfter(app, 7, "lighter.bmp");
    SDL_Surface* done = shotAfter(app, 11, "done.bmp");
    ASSERT_NE(darker, nullptr) << SDL_GetError();
    ASSERT_NE(lighter, nullptr) << SDL_GetError();
    ASSERT_NE(done, nullptr) << SDL_GetError();
    Uint8 r1, g1, b1, r2, g2, b2;
    SDL_GetRGB(pixelAt(darker, 120, 160), darker->format, &r1, &g1, &b1);
    SDL_GetRGB(pixelAt(lighter, 120, 160), lighter->format, &r2, &g2, &b2);
    EXPECT_GT(r1, 0);
    EXPECT_LT(r1, 128);
    EXPECT_EQ(g1, 0);
    EXPECT_EQ(b1, 0);
    EXPECT_EQ(r2, 0);
    EXPECT_EQ(g2, 0);
    EXPECT_EQ(b2, r1);
    // The whole screen alike, and the new scene alone once the fade is over.
    EXPECT_EQ(countColour(darker, 0, 0, 240, 320, static_cast<Uint32>(r1) << 16), 240 * 320);
    EXPECT_EQ(countColour(done, 0, 0, 240, 320, kScreenBlue), 240 * 320);
    SDL_FreeSurface(darker);
    SDL_FreeSurface(lighter);
    SDL_FreeSurface(done);
}
