#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <guichan/sdl/sdlimageloader.hpp>

#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "widgets/ScreenGraphics.h"

// One glyph of a generated font image: the byte it stands for, its width and its colour
// (0xRRGGBB; every pixel of the glyph has it).
struct GlyphBox {
    char byte;
    int width;
    Uint32 rgb;
};

// A font image in the image-font layout: the separator colour everywhere else; glyph row r
// starts at y = r * (height + 1); each glyph has one separator column before it. The image is
// imageWidth wide (at least one separator column after the longest row) and as high as the
// rows need plus extraRows pixels (negative: cut short).
SDL_Surface* makeFontImage(const std::vector<std::vector<GlyphBox>>& rows, int height,
                           int imageWidth, Uint32 separator, int extraRows = 1);

// The library's SDL image loader, handing out images whose pixels may only be read inside
// them: a read outside (which the sanitizers cannot see inside the library) fails the test.
class CheckedImageLoader : public gcn::SDLImageLoader {
  public:
    gcn::Image* load(const std::string& filename, bool convertToDisplayFormat) override;
};

// Fixture of the font tests: a 16-bit screen (kWidth x kHeight, filled with kBackground),
// SDL_ttf, the checked image loader, a ScreenGraphics drawing on the screen, and a temporary
// application directory for generated files.
class FontTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 80;
    static constexpr Uint32 kBackground = 0x000080;

    void SetUp() override;
    void TearDown() override;

    // Starts drawing with a widget at (x, y) of width x height: the graphics' clip offset is
    // then (x, y).
    void beginWidget(int x, int y, int width, int height);
    void endWidget();
    // Fills the screen with the background.
    void clearScreen();
    // A copy of the screen to build expected pictures on.
    SDL_Surface* snapshot();
    // Blits the whole surface onto picture at (x, y).
    static void blitAt(SDL_Surface* surface, SDL_Surface* picture, int x, int y);
    // Writes a picture as a PNG file in the temporary directory; returns its full path.
    std::string writeFontImage(const std::string& name, SDL_Surface* picture);

    SDL_Surface* mScreen = nullptr;
    ScreenGraphics mGraphics;
    CheckedImageLoader mLoader;
    TempAppDir* mDir = nullptr;
};
