// Caption drawing costs on a 240 x 320 16-bit screen (the game's mode) on SDL's dummy driver,
// inside a 160 x 40 widget at (40, 100), as a widget's draw does it:
//   TrueTypeCaption: the caption "Start the game" (DejaVu Sans, 16 points) drawn from the
//     caption cache against drawing it as a widget without the cache would: measured, centred,
//     rendered with SDL_ttf (solid) and blitted at every draw.
//     Goal: the cached caption at least 20 times faster (ratio at most 0.05).
//   ImageFontCaption: a 20-character image-font caption drawn centred through the caption
//     cache against the 20 bare SDL blits of its glyphs. Goal: ratio at most 1.5.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <guichan/image.hpp>
#include <guichan/rectangle.hpp>
#include <guichan/sdl/sdlimage.hpp>
#include <guichan/sdl/sdlimageloader.hpp>

#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "TempDir.h"
#include "sprites/PngWriter.h"
#include "widgets/CaptionCache.h"
#include "widgets/ImageFont.h"
#include "widgets/ScreenGraphics.h"
#include "widgets/TrueType_Font.h"

namespace {

const char kCaption[] = "Start the game";
const char kGlyphs[] = "ABCDEFGHIJKLMNOPQRST";
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 12;
const gcn::Rectangle kWidget(40, 100, 160, 40);
const gcn::Color kWhite(255, 255, 255);

// The screen, the graphics, SDL_ttf, the library's image loader and a temporary directory.
class FontScene {
  public:
    FontScene() : mScreen(startVideo(240, 320, 16)) {
        TTF_Init();
        gcn::Image::setImageLoader(&mLoader);
        mGraphics.setTarget(mScreen);
    }
    ~FontScene() { gcn::Image::setImageLoader(nullptr); }

    // An image font of the 20 glyphs, each 8 x 12 with a pattern, in one row.
    bool loadImageFont(ImageFont& font) {
        const int width = 1 + 20 * (kGlyphWidth + 1) + 1;
        SDL_Surface* picture = makePicture(width, kGlyphHeight + 1);
        fillRect(picture, 0, 0, width, kGlyphHeight + 1, 0xFFFF00);
        for (int g = 0; g < 20; ++g) {
            for (int y = 0; y < kGlyphHeight; ++y) {
                for (int x = 0; x < kGlyphWidth; ++x) {
                    const bool ink = (x + y + g) % 3 != 0;
                    fillRect(picture, 1 + g * (kGlyphWidth + 1) + x, y, 1, 1,
                             ink ? 0xFFFFFF : 0xFF00FF);
                }
            }
        }
        const std::string path = mDir.path("font.png");
        const bool saved = PngWriter::save(picture, path);
        SDL_FreeSurface(picture);
        if (!saved) {
            return false;
        }
        font.LoadFont(path, kGlyphs);
        return true;
    }

    void begin() {
        mGraphics._beginDraw();
        mGraphics.pushClipArea(kWidget);
    }
    void end() {
        mGraphics.popClipArea();
        mGraphics._endDraw();
    }

    SDL_Surface* mScreen;
    ScreenGraphics mGraphics;

  private:
    gcn::SDLImageLoader mLoader;
    TempDir mDir;
};

void trueTypeRenderEachFrame(benchmark::State& state) {
    FontScene scene;
    TrueType_Font font;
    if (!font.load(kDejaVuSans, 16)) {
        state.SkipWithError("no font");
        return;
    }
    for (auto _ : state) {
        scene.begin();
        scene.mGraphics.setFont(&font);
        scene.mGraphics.drawTextRect(kCaption, 0, 10, kWidget.width, kWidget.height, 1, kWhite);
        scene.end();
    }
}

void trueTypeFromCache(benchmark::State& state) {
    FontScene scene;
    TrueType_Font font;
    if (!font.load(kDejaVuSans, 16)) {
        state.SkipWithError("no font");
        return;
    }
    CaptionCache cache;
    for (auto _ : state) {
        scene.begin();
        scene.mGraphics.setFont(&font);
        cache.render(&scene.mGraphics, kWidget.width, kWidget.height, 0, kCaption, 0, 10, 1,
                     kWhite);
        scene.end();
    }
}

void imageFontBareBlits(benchmark::State& state) {
    FontScene scene;
    ImageFont font;
    if (!scene.loadImageFont(font)) {
        state.SkipWithError("no font");
        return;
    }
    SDL_Surface* picture = static_cast<gcn::SDLImage*>(font.image())->getSurface();
    std::vector<SDL_Rect> glyphs;
    for (const char c : std::string(kGlyphs)) {
        const gcn::Rectangle& r = font.glyph(static_cast<unsigned char>(c));
        glyphs.push_back(SDL_Rect{static_cast<Sint16>(r.x), static_cast<Sint16>(r.y),
                                  static_cast<Uint16>(r.width), static_cast<Uint16>(r.height)});
    }
    const int left = kWidget.x + (kWidget.width - 20 * kGlyphWidth) / 2;
    for (auto _ : state) {
        scene.begin();
        int x = left;
        for (SDL_Rect& from : glyphs) {
            SDL_Rect to{static_cast<Sint16>(x), static_cast<Sint16>(kWidget.y + 10), 0, 0};
            SDL_Rect source = from;
            SDL_BlitSurface(picture, &source, scene.mScreen, &to);
            x += from.w;
        }
        scene.end();
    }
}

void imageFontCaption(benchmark::State& state) {
    FontScene scene;
    ImageFont font;
    if (!scene.loadImageFont(font)) {
        state.SkipWithError("no font");
        return;
    }
    CaptionCache cache;
    for (auto _ : state) {
        scene.begin();
        scene.mGraphics.setFont(&font);
        cache.render(&scene.mGraphics, kWidget.width, kWidget.height, 0, kGlyphs, 0, 10, 1, kWhite);
        scene.end();
    }
}

}  // namespace

BENCHMARK(trueTypeRenderEachFrame)->Name("TrueTypeCaption/baseline");
BENCHMARK(trueTypeFromCache)->Name("TrueTypeCaption/subject");
BENCHMARK(imageFontBareBlits)->Name("ImageFontCaption/baseline");
BENCHMARK(imageFontCaption)->Name("ImageFontCaption/subject");
