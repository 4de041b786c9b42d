#include "widgets/ImageFont.h"

#include <SDL.h>
#include <guichan/color.hpp>
#include <guichan/exception.hpp>
#include <guichan/image.hpp>
#include <guichan/sdl/sdlimage.hpp>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// The library's image font has no empty state: it is built on this two-pixel stand-in (one
// separator pixel, one glyph pixel, no glyphs), which the constructor then drops.
class PlaceholderImage : public gcn::Image {
  public:
    void free() override {}
    int getWidth() const override { return 2; }
    int getHeight() const override { return 1; }
    gcn::Color getPixel(int x, int) override { return x == 0 ? gcn::Color(0, 0, 0) : kGlyph; }
    void putPixel(int, int, const gcn::Color&) override {}
    void convertToDisplayFormat() override {}

  private:
    const gcn::Color kGlyph{255, 255, 255};
};

}  // namespace

ImageFont::ImageFont() : gcn::ImageFont(new PlaceholderImage(), "") {
    delete mImage;
    mImage = nullptr;
    mFilename.clear();
    mHeight = 0;
    mGlyphSpacing = 0;
    mRowSpacing = 0;
}

// The library's destructor deletes the image.
ImageFont::~ImageFont() {
    releaseFromWidgets(this);
}

void ImageFont::LoadFont(const std::string& imageFile, const std::string& glyphs) {
    std::unique_ptr<gcn::Image> image(gcn::Image::load(imageFile, false));
    const int width = image->getWidth();
    const int height = image->getHeight();
    if (width < 1 || height < 1) {
        throw gcn::Exception("Corrupt image.", "lua_ImageFont::LoadFont", __FILE__, __LINE__);
    }
    const gcn::Color separator = image->getPixel(0, 0);
    int column = 0;
    while (column < width && image->getPixel(column, 0) == separator) {
        ++column;
    }
    if (column >= width) {
        throw gcn::Exception("Corrupt image.", "lua_ImageFont::LoadFont", __FILE__, __LINE__);
    }
    int rowHeight = 0;
    while (rowHeight < height && !(image->getPixel(column, rowHeight) == separator)) {
        ++rowHeight;
    }

    // The library's glyph scan works on the members: install the new image, file name and
    // row height, scan into a copy of the glyph table, and put everything back if it fails.
    gcn::Rectangle table[256];
    std::copy(std::begin(mGlyph), std::end(mGlyph), std::begin(table));
    std::string oldFilename = imageFile;
    std::swap(oldFilename, mFilename);
    gcn::Image* oldImage = mImage;
    const int oldHeight = mHeight;
    mImage = image.get();
    mHeight = rowHeight;
    try {
        int x = 0;
        int y = 0;
        for (const char byte : glyphs) {
            const auto value = static_cast<unsigned char>(byte);
            table[value] = scanForGlyph(value, x, y, separator);
            x = table[value].x + table[value].width;
            y = table[value].y;
        }
        if (SDL_GetVideoSurface() != nullptr) {
            mImage->convertToDisplayFormat();
        }
    } catch (...) {
        mImage = oldImage;
        mHeight = oldHeight;
        std::swap(oldFilename, mFilename);
        throw;
    }
    image.release();
    delete oldImage;
    mConverted = SDL_GetVideoSurface() != nullptr;
    if (mConverted) {
        dropSurfaceAlpha();
    }
    std::copy(std::begin(table), std::end(table), std::begin(mGlyph));
    mGlyphSpacing = 0;
    mRowSpacing = 0;
}

void ImageFont::convertPending() {
    if (mConverted || mImage == nullptr || SDL_GetVideoSurface() == nullptr) {
        return;
    }
    mConverted = true;
    mImage->convertToDisplayFormat();
    dropSurfaceAlpha();
}

int ImageFont::drawGlyph(gcn::Graphics* graphics, unsigned char glyph, int x, int y) {
    convertPending();
    return gcn::ImageFont::drawGlyph(graphics, glyph, x, y);
}

void ImageFont::dropSurfaceAlpha() {
    // A picture with an alpha channel that is opaque everywhere converts to a display format
    // without one, but SDL keeps the per-surface alpha flag with an undefined value, which can
    // make every glyph invisible. Such a surface draws opaque.
    auto* sdlImage = dynamic_cast<gcn::SDLImage*>(mImage);
    SDL_Surface* surface = sdlImage != nullptr ? sdlImage->getSurface() : nullptr;
    if (surface != nullptr && surface->format->Amask == 0) {
        SDL_SetAlpha(surface, 0, SDL_ALPHA_OPAQUE);
    }
}

void ImageFont::drawString(gcn::Graphics* graphics, const std::string& text, int x, int y,
                           const gcn::Color& /*color*/) {
    gcn::ImageFont::drawString(graphics, text, x, y);
}
