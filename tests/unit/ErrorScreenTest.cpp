// The error screen a run ends on: the text wrapped to the screen, and the screen a failed
// start-up leaves (the message drawn in the engine's own font on the error background).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_gfxPrimitives.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "TestApp.h"
#include "runtime/ErrorScreen.h"

TEST(ErrorScreen, TextIsWrappedToTheScreenAtSpaces) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        int columns;
        Lines lines;
    } const cases[] = {
        {"short", 10, {"short"}},
        {"one two three", 7, {"one two", "three"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"a\n\tb\n\nc", 10, {"a", "  b", "", "c"}},
        {"stack traceback:\n\tsc/game.sc:5: in main chunk",
         16,
         {"stack traceback:", "  sc/game.sc:5:", "in main chunk"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorScreen::wrap(c.text, c.columns), c.lines) << c.text;
    }
}

TEST(ErrorScreen, AFailedStartUpLeavesItsMessageOnTheScreen) {
    TestApp app;
    app.writeScript("game.sc",
                    "S_Init(0x20)\nS_SetVideoMode(240, 320, 16, 0)\ninit_gui()\n"
                    "error('broken on purpose', 0)\n");
    TestApp::Result r = app.run("--screenshot " + app.path("shot.png"));
    ASSERT_EQ(r.status, 1) << r.err;
    SDL_Surface* shot = IMG_Load(app.path("shot.png").c_str());
    ASSERT_NE(shot, nullptr);

    // The same lines drawn in the engine's font on the error background, at 16 bits as the game.
    SDL_Surface* expected =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 240, 320, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(
        expected, nullptr,
        SDL_MapRGB(expected->format, (ErrorScreen::kBackground >> 16) & 0xFF,
                   (ErrorScreen::kBackground >> 8) & 0xFF, ErrorScreen::kBackground & 0xFF));
    gfxPrimitivesSetFont(nullptr, 8, 8);
    stringColor(expected, 4, 4, ErrorScreen::kTitle, ErrorScreen::kTitleColour);
    stringColor(expected, 4, 20, "broken on purpose", ErrorScreen::kTextColour);
    SDL_Surface* converted = SDL_ConvertSurface(shot, expected->format, SDL_SWSURFACE);
    ASSERT_NE(converted, nullptr);
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 240; ++x) {
            ASSERT_EQ(pixelAt(converted, x, y), pixelAt(expected, x, y)) << x << "," << y;
        }
    }
    SDL_FreeSurface(converted);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(shot);
}
