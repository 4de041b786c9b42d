// The caption cache: TrueType captions rendered once into their slot and then only blitted
// until invalidate, their alignment inside the widget, errors met while rendering, slots and
// sizes that give nothing, and the direct drawing of image-font and generic-font captions.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <guichan/exception.hpp>

#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "widgets/CaptionCache.h"
#include "widgets/ImageFont.h"
#include "widgets/TrueType_Font.h"

namespace {

// The separator colour between glyphs in the image-font picture.
constexpr Uint32 kSeparator = 0xFFFF00;
const gcn::Color kRedColour(255, 0, 0);
const gcn::Color kGreenColour(0, 255, 0);

// The widget every test draws: at (10, 20), 100 x 30.
constexpr int kX = 10;
constexpr int kY = 20;
constexpr int kW = 100;
constexpr int kH = 30;

// Each test gets a loaded TrueType_Font and, opened separately from the same file at the same
// size, an SDL_ttf font that draws the expected pixels.
class CaptionCacheTest : public FontTest {
  protected:
    void SetUp() override {
        FontTest::SetUp();
        ASSERT_TRUE(mFont.load(kDejaVuSans, 12));
        mReference = TTF_OpenFont(kDejaVuSans, 12);
        ASSERT_NE(mReference, nullptr);
    }
    void TearDown() override {
        TTF_CloseFont(mReference);
        FontTest::TearDown();
    }

    // Renders as a widget's draw does: the widget's clip area, its font, the cache.
    void render(CaptionCache& cache, gcn::Font* font, int slot, const std::string& text, int x,
                int y, int alignment, const gcn::Color& colour, int width = kW, int height = kH) {
        // Wraps the call in beginWidget and endWidget for the widget at (kX, kY), as a widget's
        // draw would be.
        beginWidget(kX, kY, width, height);
        mGraphics.setFont(font);
        cache.render(&mGraphics, width, height, slot, text, x, y, alignment, colour);
        endWidget();
    }

    // The screen with SDL_ttf's own rendering of text at (x, y) of the widget.
    SDL_Surface* expectedText(const char* text, Uint32 rgb, int x, int y) {
        // The current screen plus the solid text at widget offset (x, y); the caller passes it to
        // screenDifference, which frees it.
        SDL_Surface* expected = snapshot();
        const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                               static_cast<Uint8>(rgb), 0};
        SDL_Surface* rendered = TTF_RenderUTF8_Solid(mReference, text, colour);
        EXPECT_NE(rendered, nullptr);
        blitAt(rendered, expected, kX + x, kY + y);
        SDL_FreeSurface(rendered);
        return expected;
    }

    // Width of the text in the reference font, 0 if sizing fails.
    int textWidth(const char* text) {
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(mReference, text, &w, &h);
        return w;
    }

    std::string screenDifference(SDL_Surface* expected) {
        // An empty string means the screens match.
        std::string difference = firstDifference(mScreen, expected);
        SDL_FreeSurface(expected);
        return difference;
    }

    TrueType_Font mFont;
    TTF_Font* mReference = nullptr;
};

TEST_F(CaptionCacheTest, TrueTypeCaptionRendersOnceUntilInvalidated) {
    CaptionCache cache;
    for (int slot = 0; slot < CaptionCache::kSlotCount; ++slot) {
        EXPECT_FALSE(cache.made(slot));
    }
    // Centre alignment adds x to half the spare width: a text 26 pixels wide would start at 3 +
    // (100 - 26) / 2 = 40.
    const int left = 3 + (kW - textWidth("Play")) / 2;
    SDL_Surface* red = expectedText("Play", kRed, left, 4);
    // Slot 2, offset (3, 4), alignment 1, which centres.
    render(cache, &mFont, 2, "Play", 3, 4, 1, kRedColour);
    EXPECT_EQ(screenDifference(red), "");
    EXPECT_TRUE(cache.made(2));
    EXPECT_FALSE(cache.dirty(2));
    SDL_Surface* surface = cache.surface(2);
    ASSERT_NE(surface, nullptr);
    // The slot's surface has the widget's full size, not the text's.
    EXPECT_EQ(surface->w, kW);
    EXPECT_EQ(surface->h, kH);
    EXPECT_FALSE(cache.made(0));

    // Later draws blit the same surface: a new colour, text or alignment does not show.
    clearScreen();
    red = expectedText("Play", kRed, left, 4);
    // Another text, offset, alignment and colour: the cached picture of Play is blitted unchanged,
    // so the screen still matches the red expectation.
    render(cache, &mFont, 2, "Stop", 0, 0, 2, kGreenColour);
    EXPECT_EQ(screenDifference(red), "");
    EXPECT_EQ(cache.surface(2), surface);

    // invalidate frees the made slots; the next draw renders afresh.
    cache.invalidate();
    // invalidate keeps the slot marked made but dirty and drops its surface; slot 0, never
    // rendered, stays unmade.
    EXPECT_TRUE(cache.made(2));
    EXPECT_TRUE(cache.dirty(2));
    EXPECT_EQ(cache.surface(2), nullptr);
    EXPECT_FALSE(cache.made(0));
    clearScreen();
    // Right alignment puts the text's right edge at x + kW.
    SDL_Surface* green = expectedText("Stop", kGreen, 0 + kW - textWidth("Stop"), 0);
    render(cache, &mFont, 2, "Stop", 0, 0, 2, kGreenColour);
    EXPECT_EQ(screenDifference(green), "");
    EXPECT_FALSE(cache.dirty(2));
}

TEST_F(CaptionCacheTest, TrueTypeAlignmentsInsideTheWidget) {
    struct Case {
        int alignment;
        int x;
        int expectedLeft;
    };
    const int width = textWidth("Ok?");
    // Alignment 0 starts at x, 1 centres then adds x, 2 right-aligns then adds x; a fresh cache
    // per case means no slot is reused.
    const Case cases[] = {
        {0, 0, 0},
        {0, 7, 7},
        {1, 0, (kW - width) / 2},
        {1, -4, -4 + (kW - width) / 2},
        {2, 0, kW - width},
        {2, -6, kW - width - 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        clearScreen();
        CaptionCache cache;
        SDL_Surface* expected = expectedText("Ok?", kRed, c.expectedLeft, 5);
        render(cache, &mFont, 0, "Ok?", c.x, 5, c.alignment, kRedColour);
        EXPECT_EQ(screenDifference(expected), "");
    }
}

TEST_F(CaptionCacheTest, SlotsAreIndependent) {
    CaptionCache cache;
    render(cache, &mFont, 0, "A", 0, 0, 0, kRedColour);
    render(cache, &mFont, 19, "B", 0, 10, 0, kGreenColour);
    EXPECT_NE(cache.surface(0), nullptr);
    EXPECT_NE(cache.surface(19), nullptr);
    EXPECT_NE(cache.surface(0), cache.surface(19));
    clearScreen();
    SDL_Surface* expected = expectedText("B", kGreen, 0, 10);
    // Slot 19 is made, so its stored B at y 10 is blitted and the new text, offset and colour are
    // ignored.
    render(cache, &mFont, 19, "ignored", 0, 0, 0, kRedColour);
    EXPECT_EQ(screenDifference(expected), "");
}

TEST_F(CaptionCacheTest, ErrorsLeaveTheGraphicsAsTheyWere) {
    CaptionCache cache;
    struct Case {
        gcn::Font* font;
        int alignment;
        const char* message;
    };
    const Case cases[] = {
        {&mFont, 3, "Unknown alignment."},
        {&mFont, -1, "Unknown alignment."},
        {nullptr, 1, "No font set."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each failing render must throw from inside the cache yet leave the target and the
        // widget's top offset as beginWidget set them, and the slot dirty for a later try.
        beginWidget(kX, kY, kW, kH);
        mGraphics.setFont(c.font);
        try {
            cache.render(&mGraphics, kW, kH, 4, "Play", 0, 0, c.alignment, kRedColour);
            ADD_FAILURE() << "no exception";
        } catch (const gcn::Exception& e) {
            EXPECT_EQ(e.getMessage(), c.message);
            EXPECT_EQ(e.getFunction(), "gcn::Graphics::drawTextRect");
        }
        EXPECT_EQ(mGraphics.getTarget(), mScreen);
        int x = 0;
        int y = 0;
        mGraphics.GetTopOffset(x, y);
        EXPECT_EQ(x, kX);
        EXPECT_EQ(y, kY);
        endWidget();
        EXPECT_TRUE(cache.dirty(4));
    }
    // No failed attempt drew anything.
    SDL_Surface* untouched = snapshot();
    EXPECT_EQ(screenDifference(untouched), "");
    // The slot renders at its next draw with a valid alignment.
    SDL_Surface* expected = expectedText("Play", kRed, 0, 0);
    render(cache, &mFont, 4, "Play", 0, 0, 0, kRedColour);
    EXPECT_EQ(screenDifference(expected), "");
}

TEST_F(CaptionCacheTest, NothingToDraw) {
    CaptionCache cache;
    SDL_Surface* untouched = snapshot();
    // Slots beyond the twenty.
    render(cache, &mFont, 20, "A", 0, 0, 0, kRedColour);
    render(cache, &mFont, -1, "A", 0, 0, 0, kRedColour);
    EXPECT_FALSE(cache.made(20));
    // Empty and impossible widget sizes.
    render(cache, &mFont, 1, "A", 0, 0, 0, kRedColour, 0, kH);
    render(cache, &mFont, 2, "A", 0, 0, 0, kRedColour, kW, -5);
    render(cache, &mFont, 3, "A", 0, 0, 0, kRedColour, 20000, 10);
    EXPECT_EQ(cache.surface(1), nullptr);
    EXPECT_FALSE(cache.dirty(1));
    // An empty caption and a font that is not open.
    render(cache, &mFont, 5, "", 0, 0, 1, kRedColour);
    // A TrueType_Font that was never loaded.
    TrueType_Font closed;
    render(cache, &closed, 6, "A", 0, 0, 1, kRedColour);
    // Not a ScreenGraphics.
    gcn::SDLGraphics plain;
    plain.setTarget(mScreen);
    // The cache renders only through the engine's screen graphics; any other Graphics leaves the
    // slot unmade.
    cache.render(&plain, kW, kH, 7, "A", 0, 0, 0, kRedColour);
    EXPECT_FALSE(cache.made(7));
    // None of these calls changed a pixel.
    EXPECT_EQ(screenDifference(untouched), "");
}

TEST_F(CaptionCacheTest, TextBeyondTheWidgetIsCut) {
    CaptionCache cache;
    render(cache, &mFont, 0, "A long caption", 0, 0, 0, kRedColour, 20, kH);
    // Every column right of the 20-pixel widget, in every row, must keep the background colour.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = kX + 20; x < kWidth; ++x) {
            ASSERT_TRUE(isColour(mScreen, x, y, kBackground)) << x << "," << y;
        }
    }
    // The surface is cut to the widget's width.
    EXPECT_TRUE(cache.surface(0) != nullptr && cache.surface(0)->w == 20);
}

TEST_F(CaptionCacheTest, ImageFontCaptionsDrawStraightAway) {
    ImageFont font;
    // 'a' 4 wide red, 'b' 2 wide green, 5 high.
    font.LoadFont(writeFontImage("ab.png", makeFontImage({{{'a', 4, kRed}, {'b', 2, kGreen}}}, 5,
                                                         10, kSeparator)),
                  "ab");
    struct Case {
        int alignment;
        int expectedLeft;  // "ab" is 6 wide; x plays no part
    };
    // Centre puts the 6-pixel text at kW / 2 - 3 = 47, and right alignment at kW - 6 = 94.
    const Case cases[] = {{0, 0}, {1, kW / 2 - 3}, {2, kW - 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        clearScreen();
        CaptionCache cache;
        SDL_Surface* expected = snapshot();
        // Image-font glyphs keep their own colours, so the blue passed to render does not appear.
        fillRect(expected, kX + c.expectedLeft, kY + 7, 4, 5, kRed);
        fillRect(expected, kX + c.expectedLeft + 4, kY + 7, 2, 5, kGreen);
        render(cache, &font, 0, "ab", 33, 7, c.alignment, gcn::Color(0, 0, 255));
        EXPECT_EQ(screenDifference(expected), "");
        // Image-font captions are drawn on each call and never cached.
        EXPECT_FALSE(cache.made(0));
    }
    // Another alignment draws nothing and raises nothing; any slot number draws.
    clearScreen();
    SDL_Surface* untouched = snapshot();
    CaptionCache cache;
    // Alignment 3, which throws for TrueType, draws nothing here.
    render(cache, &font, 0, "ab", 0, 7, 3, kRedColour);
    EXPECT_EQ(screenDifference(untouched), "");
    // Slot 25 lies beyond the twenty yet draws, since nothing is cached for this font.
    render(cache, &font, 25, "a", 0, 0, 0, kRedColour);
    EXPECT_TRUE(isColour(mScreen, kX, kY, kRed));
}

// A library font without the engine's additions: drawn straight away in its own way.
class BoxFont : public gcn::Font {
  public:
    // Two pixels per character and two high, drawn as a green box whatever colour the caller set.
    int getWidth(const std::string& text) const override {
        return static_cast<int>(text.size()) * 2;
    }
    int getHeight() const override { return 2; }
    void drawString(gcn::Graphics* graphics, const std::string& text, int x, int y) override {
        graphics->setColor(gcn::Color(0, 255, 0));
        graphics->fillRectangle(gcn::Rectangle(x, y, getWidth(text), 2));
    }
};

TEST_F(CaptionCacheTest, GenericFontCaptionsDrawStraightAway) {
    BoxFont font;
    CaptionCache cache;
    SDL_Surface* expected = snapshot();
    // abc is 6 wide, right-aligned to kW - 6 at y 1, in the font's own green rather than the red
    // passed in.
    fillRect(expected, kX + kW - 6, kY + 1, 6, 2, kGreen);
    render(cache, &font, 0, "abc", 0, 1, 2, kRedColour);
    EXPECT_EQ(screenDifference(expected), "");
    EXPECT_FALSE(cache.made(0));
}

}  // namespace
