/*
 * Supplies the font tests' fixture and generated inputs: an image loader whose images fail the
 * test on any pixel read outside them, a builder of image-font pictures, and screen helpers. SetUp
 * starts a 16-bit video mode and SDL_ttf, installs the checked loader as the library's image
 * loader and points the graphics at the screen. TearDown deletes the temporary directory and
 * uninstalls the loader again. beginWidget and endWidget must bracket each draw: together they
 * open and close both the draw and a clip area.
 */
#include "FontTestSupport.h"

#include <SDL_ttf.h>
#include <guichan/image.hpp>
#include <guichan/sdl/sdlimage.hpp>
#include <guichan/rectangle.hpp>

namespace {

// Out-of-range reads report a failure and return a default colour instead of reading past the
// surface.
class CheckedImage : public gcn::SDLImage {
  public:
    using gcn::SDLImage::SDLImage;
    gcn::Color getPixel(int x, int y) override {
        if (x < 0 || y < 0 || x >= getWidth() || y >= getHeight()) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") read outside the " << getWidth()
                          << " x " << getHeight() << " image";
            return gcn::Color();
        }
        return gcn::SDLImage::getPixel(x, y);
    }
};

}  // namespace

gcn::Image* CheckedImageLoader::load(const std::string& filename, bool convertToDisplayFormat) {
    SDL_Surface* loaded = loadSDLSurface(filename);
    if (loaded == nullptr) {
        // When the surface cannot be loaded, the base loader is left to fail, so the test sees the
        // library's own exception and message.
        return gcn::SDLImageLoader::load(filename, convertToDisplayFormat);  // its own error
    }
    SDL_Surface* surface = convertToStandardFormat(loaded);
    SDL_FreeSurface(loaded);
    // The true argument hands the converted surface to the image, so the image frees it; the
    // loaded original was freed just above.
    gcn::Image* image = new CheckedImage(surface, true);
    if (convertToDisplayFormat) {
        image->convertToDisplayFormat();
    }
    return image;
}

SDL_Surface* makeFontImage(const std::vector<std::vector<GlyphBox>>& rows, int height,
                           int imageWidth, Uint32 separator, int extraRows) {
    // Rows are height tall with one separator row between them. For the two 6-pixel rows of the
    // image-font tests this is 2 * 7 - 1 + 1 = 14. With extraRows -4 it is 9, so row 1, starting
    // at y 7, keeps only 2 pixels.
    const int imageHeight = static_cast<int>(rows.size()) * (height + 1) - 1 + extraRows;
    // With no rows the height can be zero or less; the picture is then one pixel high.
    SDL_Surface* image = makePicture(imageWidth, imageHeight > 0 ? imageHeight : 1);
    fillRect(image, 0, 0, imageWidth, imageHeight, separator);
    int y = 0;
    for (const std::vector<GlyphBox>& row : rows) {
        int x = 0;
        for (const GlyphBox& glyph : row) {
            // The separator column before each glyph. For widths 4, 1, 4 the glyphs start at x 1,
            // 6 and 8.
            x += 1;
            fillRect(image, x, y, glyph.width, height, glyph.rgb);
            x += glyph.width;
        }
        y += height + 1;
    }
    return image;
}

void FontTest::SetUp() {
    mScreen = startVideo(kWidth, kHeight, 16);
    ASSERT_NE(mScreen, nullptr) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0);
    gcn::Image::setImageLoader(&mLoader);
    mGraphics.setTarget(mScreen);
    clearScreen();
    mDir = new TempAppDir();
}

void FontTest::TearDown() {
    delete mDir;
    mDir = nullptr;
    // The loader is a fixture member that dies with the fixture, so the library must not keep
    // pointing at it.
    gcn::Image::setImageLoader(nullptr);
}

void FontTest::beginWidget(int x, int y, int width, int height) {
    mGraphics._beginDraw();
    mGraphics.pushClipArea(gcn::Rectangle(x, y, width, height));
}

void FontTest::endWidget() {
    mGraphics.popClipArea();
    mGraphics._endDraw();
}

void FontTest::clearScreen() {
    fillRect(mScreen, 0, 0, kWidth, kHeight, kBackground);
}

SDL_Surface* FontTest::snapshot() {
    return copySurface(mScreen);
}

void FontTest::blitAt(SDL_Surface* surface, SDL_Surface* picture, int x, int y) {
    // SDL_BlitSurface ignores the destination rectangle's width and height, so only (x, y)
    // matters.
    SDL_Rect at{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(surface, nullptr, picture, &at);
}

std::string FontTest::writeFontImage(const std::string& name, SDL_Surface* picture) {
    // Takes ownership of picture: it is freed once written.
    mDir->writePicture(name, picture);
    SDL_FreeSurface(picture);
    return mDir->path(name);
}
