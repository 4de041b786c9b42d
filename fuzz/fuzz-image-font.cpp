// Fuzzes the image font's loader: each input describes a glyph image and a glyph string; the
// image is written as a PNG file and loaded with ImageFont::LoadFont over a font that already
// holds a good font, then text is measured and drawn onto a 16-bit screen. Checks: sanitizers;
// the library's glyph scan never reads a pixel outside the image (the image loader here hands
// out images that abort on such a read, which the sanitizers could not see inside the
// library); every scanned glyph lies in the image and is one row high; a failed load leaves the
// font as it was.
//
// Input: byte 0 chooses the form (bit 0) and whether the glyph string is every byte value
// (bit 1).
//   Layout form: byte 1 glyph height (1 to 12), byte 2 image width (1 to 80), byte 3 glyph rows
//   (1 to 6) and extra pixel rows at the bottom (-2 to 2), byte 4 glyph string length; then the
//   glyph string; every further byte is a glyph width (0 to 7; 0 adds a separator column),
//   laid out row by row in the image-font layout.
//   Raw form: byte 1 width (1 to 32), byte 2 height (1 to 32), byte 3 glyph string length;
//   then the glyph string; then one byte per pixel: separator, red, transparent pink or
//   half-transparent green.
#include <SDL.h>
#include <guichan/exception.hpp>
#include <guichan/rectangle.hpp>
#include <guichan/sdl/sdlimage.hpp>
#include <guichan/sdl/sdlimageloader.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Check.h"
#include "SdlTestSupport.h"
#include "TempDir.h"
#include "sprites/PngWriter.h"
#include "widgets/ImageFont.h"
#include "widgets/ScreenGraphics.h"

namespace {

constexpr Uint32 kSeparator = 0xFFFF00;

SDL_Surface* gScreen = nullptr;
std::string gGoodPath;
std::string gFuzzPath;

// An SDL image whose pixels may only be read inside it.
class CheckedImage : public gcn::SDLImage {
  public:
    using gcn::SDLImage::SDLImage;
    gcn::Color getPixel(int x, int y) override {
        check(x >= 0 && y >= 0 && x < getWidth() && y < getHeight());
        return gcn::SDLImage::getPixel(x, y);
    }
};

// The library's SDL loader, handing out checked images.
class CheckedLoader : public gcn::SDLImageLoader {
  public:
    gcn::Image* load(const std::string& filename, bool convertToDisplayFormat) override {
        SDL_Surface* loaded = loadSDLSurface(filename);
        if (loaded == nullptr) {
            throw gcn::Exception("Unable to load image file: " + filename, "load", __FILE__,
                                 __LINE__);
        }
        SDL_Surface* surface = convertToStandardFormat(loaded);
        SDL_FreeSurface(loaded);
        check(surface != nullptr);
        gcn::Image* image = new CheckedImage(surface, true);
        if (convertToDisplayFormat) {
            image->convertToDisplayFormat();
        }
        return image;
    }
};

CheckedLoader gLoader;

SDL_Surface* picture(int width, int height) {
    SDL_Surface* s = makePicture(width, height);
    check(s != nullptr);
    fillRect(s, 0, 0, width, height, kSeparator);
    return s;
}

void save(SDL_Surface* s, const std::string& path) {
    check(PngWriter::save(s, path));
    SDL_FreeSurface(s);
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t next() { return at < size ? data[at++] : 0; }
    std::string take(std::size_t n) {
        n = std::min(n, size - std::min(at, size));
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
    bool done() const { return at >= size; }
};

SDL_Surface* layoutImage(Reader& in, std::string& glyphs) {
    const int height = 1 + in.next() % 12;
    const int width = 1 + in.next() % 80;
    const std::uint8_t rowByte = in.next();
    const int rows = 1 + rowByte % 6;
    const int extra = (rowByte / 6) % 5 - 2;
    glyphs = in.take(in.next());
    const int imageHeight = std::max(1, rows * (height + 1) - 1 + extra);
    SDL_Surface* s = picture(width, imageHeight);
    int row = 0;
    int x = 0;
    while (!in.done() && row < rows) {
        const int glyphWidth = in.next() % 8;
        x += 1;
        if (glyphWidth == 0) {
            continue;
        }
        if (x + glyphWidth >= width) {
            ++row;
            x = 1;
            if (row >= rows || x + glyphWidth >= width) {
                break;
            }
        }
        const Uint32 rgb = 0xFF0000 | static_cast<Uint32>(row * 40 << 8) | static_cast<Uint32>(x);
        fillRect(s, x, row * (height + 1), glyphWidth, height, rgb);
        x += glyphWidth;
    }
    return s;
}

SDL_Surface* rawImage(Reader& in, std::string& glyphs) {
    const int width = 1 + in.next() % 32;
    const int height = 1 + in.next() % 32;
    glyphs = in.take(in.next());
    SDL_Surface* s = picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            switch (in.next() % 4) {
                case 1:
                    fillRect(s, x, y, 1, 1, 0xFF0000);
                    break;
                case 2:
                    fillRect(s, x, y, 1, 1, 0xFF00FF);
                    break;
                case 3:
                    fillRect(s, x, y, 1, 1, 0x00FF00, 128);
                    break;
                default:
                    break;
            }
        }
    }
    return s;
}

bool sameRect(const gcn::Rectangle& a, const gcn::Rectangle& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void draw(ImageFont& font, const std::string& text) {
    ScreenGraphics graphics;
    graphics.setTarget(gScreen);
    graphics._beginDraw();
    graphics.pushClipArea(gcn::Rectangle(3, 2, 50, 30));
    graphics.setColor(gcn::Color(255, 255, 255));
    font.drawString(&graphics, text, -4, 1);
    font.drawString(&graphics, text, 20, 25, gcn::Color(1, 2, 3));
    graphics.setFont(&font);
    graphics.drawText(text, 48, 0, 2, gcn::Color(1, 2, 3));
    graphics.popClipArea();
    graphics._endDraw();
    const int width = font.getWidth(text);
    check(width >= 0);
    font.getStringIndexAt(text, width / 2);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gScreen = startVideo(64, 48, 16);
    check(gScreen != nullptr);
    static const TempDir dir;  // removed when the run ends
    gcn::Image::setImageLoader(&gLoader);
    // The good font: glyphs a (3 wide) and b (2 wide), 4 high.
    SDL_Surface* good = picture(9, 5);
    fillRect(good, 1, 0, 3, 4, 0xFF0000);
    fillRect(good, 5, 0, 2, 4, 0x00FF00);
    gGoodPath = dir.path("good.png");
    save(good, gGoodPath);
    gFuzzPath = dir.path("fuzz.png");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    const std::uint8_t form = in.next();
    std::string glyphs;
    SDL_Surface* image = (form & 1) != 0 ? rawImage(in, glyphs) : layoutImage(in, glyphs);
    if ((form & 2) != 0) {
        glyphs.clear();
        for (int k = 0; k < 256; ++k) {
            glyphs += static_cast<char>(k);
        }
    }
    const int imageWidth = image->w;
    const int imageHeight = image->h;
    save(image, gFuzzPath);

    ImageFont font;
    font.LoadFont(gGoodPath, "ab");
    gcn::Rectangle before[256];
    for (int k = 0; k < 256; ++k) {
        before[k] = font.glyph(static_cast<unsigned char>(k));
    }
    gcn::Image* goodImage = font.image();
    bool loaded = true;
    try {
        font.LoadFont(gFuzzPath, glyphs);
    } catch (const gcn::Exception&) {
        loaded = false;
    }
    if (loaded) {
        check(font.fileName() == gFuzzPath);
        const int height = font.getHeight();
        check(height >= 1 && height <= imageHeight);
        for (const char byte : glyphs) {
            const gcn::Rectangle& r = font.glyph(static_cast<unsigned char>(byte));
            check(r.x >= 0 && r.width >= 1 && r.x + r.width < imageWidth);
            check(r.y >= 0 && r.y < imageHeight && r.height == height);
        }
    } else {
        check(font.image() == goodImage && font.fileName() == gGoodPath);
        check(font.getHeight() == 4);
        for (int k = 0; k < 256; ++k) {
            check(sameRect(before[k], font.glyph(static_cast<unsigned char>(k))));
        }
    }
    draw(font, glyphs + "ab\xFF");
    return 0;
}
