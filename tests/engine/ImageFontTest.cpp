// The engine's image font: loading generated glyph images, the glyph scan and its errors on
// bad images and glyph strings, reloading, and drawing glyph by glyph on a 16-bit screen.
#include <gtest/gtest.h>

#include <SDL.h>
#include <guichan/exception.hpp>
#include <guichan/image.hpp>

#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "widgets/ImageFont.h"

namespace {

constexpr Uint32 kSeparator = 0xFFFF00;
constexpr Uint32 kPink = 0xFF00FF;  // the library's transparent colour
constexpr int kGlyphHeight = 6;

// Space, exclamation mark and three letters in two rows:
//   row 0 (y 0):  ' ' at x 1 (4 wide, transparent), '!' at 6 (1), 'a' at 8 (4)
//   row 1 (y 7):  'b' at 1 (3), 'c' at 5 (2)
const std::vector<std::vector<GlyphBox>> kRows = {
    {{' ', 4, kPink}, {'!', 1, kWhite}, {'a', 4, kRed}},
    {{'b', 3, kGreen}, {'c', 2, kBlue}},
};
const char kGlyphs[] = " !abc";

void expectRect(const gcn::Rectangle& r, int x, int y, int width, int height) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, width);
    EXPECT_EQ(r.height, height);
}

class ImageFontTest : public FontTest {
  protected:
    std::string fivePath() {
        return writeFontImage("five.png", makeFontImage(kRows, kGlyphHeight, 13, kSeparator));
    }

    // The message of the exception LoadFont throws ("" when it loads).
    static std::string loadError(ImageFont& font, const std::string& file,
                                 const std::string& glyphs, std::string* function = nullptr) {
        try {
            font.LoadFont(file, glyphs);
        } catch (const gcn::Exception& e) {
            if (function != nullptr) {
                *function = e.getFunction();
            }
            return e.getMessage();
        }
        return "";
    }
};

TEST_F(ImageFontTest, GlyphScanOfAFiveCharacterFont) {
    ImageFont font;
    const std::string path = fivePath();
    font.LoadFont(path, kGlyphs);
    EXPECT_EQ(font.getFontType(), EngineFont::kImageFont);
    EXPECT_EQ(EngineFont::typeOf(&font), EngineFont::kImageFont);
    EXPECT_EQ(font.fileName(), path);
    EXPECT_EQ(font.getHeight(), kGlyphHeight);
    expectRect(font.glyph(' '), 1, 0, 4, 6);
    expectRect(font.glyph('!'), 6, 0, 1, 6);
    expectRect(font.glyph('a'), 8, 0, 4, 6);
    expectRect(font.glyph('b'), 1, 7, 3, 6);
    expectRect(font.glyph('c'), 5, 7, 2, 6);
    expectRect(font.glyph('z'), 0, 0, 0, 0);
    EXPECT_EQ(font.getGlyphSpacing(), 0);
    EXPECT_EQ(font.getRowSpacing(), 0);
    // One glyph per byte; a missing glyph measures as a space.
    EXPECT_EQ(font.getWidth("a b!cz"), 4 + 4 + 3 + 1 + 2 + 4);
    // Bytes of a UTF-8 character are glyphs of their own: two missing glyphs here.
    EXPECT_EQ(font.getWidth("\xC3\xBC"), 8);
}

// A font loaded before there is a video mode keeps its image and converts it at the first
// glyph drawn: it draws the same as one loaded afterwards.
TEST_F(ImageFontTest, DrawsGlyphByGlyphInTheImageColours) {
    for (const bool loadedBeforeVideo : {false, true}) {
        ImageFont font;
        if (loadedBeforeVideo) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            font.LoadFont(fivePath(), kGlyphs);
            mScreen = startVideo(kWidth, kHeight, 16);
            ASSERT_NE(mScreen, nullptr) << SDL_GetError();
            mGraphics.setTarget(mScreen);
        } else {
            font.LoadFont(fivePath(), kGlyphs);
        }
        // The widget at (10, 20); the text at (2, 3) in it, so from (12, 23) on the screen.
        clearScreen();
        SDL_Surface* expected = snapshot();
        fillRect(expected, 12, 23, 4, 6, kRed);         // a
        fillRect(expected, 20, 23, 3, 6, kGreen);       // b (after the transparent space)
        fillRect(expected, 23, 23, 1, 6, kWhite);       // !
        fillRect(expected, 24, 23, 2, 6, kBlue);        // c
        fillRect(expected, 26, 24, 3, 4, kSeparator);   // z: the library's outline for a
        fillRect(expected, 27, 25, 1, 2, kBackground);  // missing glyph, in the graphics' colour

        for (bool coloured : {false, true}) {
            clearScreen();
            beginWidget(10, 20, 100, 40);
            mGraphics.setColor(gcn::Color(255, 255, 0));
            if (coloured) {
                // The colour is ignored: glyphs keep the image's colours.
                font.drawString(&mGraphics, "a b!cz", 2, 3, gcn::Color(0, 255, 255));
            } else {
                font.drawString(&mGraphics, "a b!cz", 2, 3);
            }
            endWidget();
            EXPECT_EQ(firstDifference(mScreen, expected), "")
                << (coloured ? "coloured" : "plain") << (loadedBeforeVideo ? ", early" : "");
        }
        SDL_FreeSurface(expected);
    }
}

TEST_F(ImageFontTest, EveryByteValueAsAGlyph) {
    // 256 glyphs one pixel wide, 32 to a row, in byte order; glyph k has colour (k, 255 - k,
    // 128).
    std::vector<std::vector<GlyphBox>> rows(8);
    std::string glyphs;
    for (int k = 0; k < 256; ++k) {
        rows[k / 32].push_back(GlyphBox{static_cast<char>(k), 1,
                                        static_cast<Uint32>((k << 16) | ((255 - k) << 8) | 128)});
        glyphs += static_cast<char>(k);
    }
    ImageFont font;
    font.LoadFont(writeFontImage("all.png", makeFontImage(rows, 2, 66, kSeparator)), glyphs);
    for (int k = 0; k < 256; ++k) {
        SCOPED_TRACE(k);
        expectRect(font.glyph(static_cast<unsigned char>(k)), 1 + 2 * (k % 32), 3 * (k / 32), 1, 2);
    }
    const std::string text("\x00\xFF\x80", 3);
    EXPECT_EQ(font.getWidth(text), 3);
    beginWidget(0, 0, kWidth, kHeight);
    font.drawString(&mGraphics, text, 5, 5);
    endWidget();
    EXPECT_TRUE(isColour(mScreen, 5, 5, 0x00FF80));
    EXPECT_TRUE(isColour(mScreen, 6, 6, 0xFF0080));
    EXPECT_TRUE(isColour(mScreen, 7, 5, 0x807F80));
    EXPECT_TRUE(isColour(mScreen, 8, 5, kBackground));
}

TEST_F(ImageFontTest, BadImagesAndGlyphStrings) {
    // All 256 byte values in order.
    std::string everyByte;
    for (int k = 0; k < 256; ++k) {
        everyByte += static_cast<char>(k);
    }
    SDL_Surface* onePixel = makePicture(1, 1);
    fillRect(onePixel, 0, 0, 1, 1, kRed);
    SDL_Surface* twoPixels = makePicture(2, 1);
    fillRect(twoPixels, 0, 0, 1, 1, kSeparator);
    fillRect(twoPixels, 1, 0, 1, 1, kRed);
    SDL_Surface* allSeparator = makePicture(8, 4);
    fillRect(allSeparator, 0, 0, 8, 4, kSeparator);
    // Row 0 is all separator although a glyph stands below it.
    SDL_Surface* topRowBlank = makePicture(5, 5);
    fillRect(topRowBlank, 0, 0, 5, 5, kSeparator);
    fillRect(topRowBlank, 1, 1, 2, 3, kRed);

    struct Case {
        const char* name;
        SDL_Surface* image;  // none: the file does not exist
        std::string glyphs;
        std::string message;  // after "Image <file> with font is corrupt near character '"
        bool corrupt;         // "Corrupt image." instead
    };
    const std::vector<Case> cases = {
        {"missing", nullptr, "a", "", false},
        {"one-pixel", onePixel, "a", "", true},
        {"all-separator", allSeparator, "a", "", true},
        {"top-row-blank", topRowBlank, "a", "", true},
        // A glyph reaching the right edge has no end.
        {"two-pixels", twoPixels, "A", "A'", false},
        // The image holds a, b and c; the rows end at the bottom of the image.
        {"longer-than-image",
         makeFontImage({{{'a', 2, kRed}, {'b', 2, kGreen}}, {{'c', 1, kBlue}}}, 3, 7, kSeparator,
                       0),
         "abcd", "d'", false},
        // No separator row below the only glyph row: the next row is off the image.
        {"no-second-row", makeFontImage({{{'a', 2, kRed}}}, 3, 4, kSeparator, 0), "ab", "b'",
         false},
        {"every-byte", makeFontImage({{{'a', 2, kRed}, {'b', 2, kGreen}}}, 3, 7, kSeparator),
         everyByte, std::string(1, '\x02') + "'", false},
    };

    ImageFont font;
    const std::string good = fivePath();
    font.LoadFont(good, kGlyphs);
    gcn::Image* image = font.image();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.image != nullptr
                                     ? writeFontImage(std::string(c.name) + ".png", c.image)
                                     : mDir->path("missing.png");
        std::string function;
        const std::string message = loadError(font, path, c.glyphs, &function);
        if (c.image == nullptr) {
            EXPECT_EQ(message, "Unable to load image file: " + path);
        } else if (c.corrupt) {
            EXPECT_EQ(message, "Corrupt image.");
            EXPECT_EQ(function, "lua_ImageFont::LoadFont");
        } else {
            EXPECT_EQ(message,
                      "Image " + path + " with font is corrupt near character '" + c.message);
        }
        // A failed load leaves the font as it was.
        EXPECT_EQ(font.image(), image);
        EXPECT_EQ(font.fileName(), good);
        EXPECT_EQ(font.getHeight(), kGlyphHeight);
        expectRect(font.glyph('a'), 8, 0, 4, 6);
        expectRect(font.glyph('d'), 0, 0, 0, 0);
    }
}

TEST_F(ImageFontTest, TinyImagesThatLoad) {
    // Two pixels and no glyphs: a font one pixel high that names nothing.
    SDL_Surface* twoPixels = makePicture(2, 1);
    fillRect(twoPixels, 0, 0, 1, 1, kSeparator);
    fillRect(twoPixels, 1, 0, 1, 1, kRed);
    ImageFont font;
    font.LoadFont(writeFontImage("two.png", twoPixels), "");
    EXPECT_EQ(font.getHeight(), 1);
    EXPECT_EQ(font.getWidth("ab"), 0);

    // A glyph one pixel wide and high, then a separator.
    SDL_Surface* three = makePicture(3, 1);
    fillRect(three, 0, 0, 3, 1, kSeparator);
    fillRect(three, 1, 0, 1, 1, kGreen);
    font.LoadFont(writeFontImage("three.png", three), "x");
    expectRect(font.glyph('x'), 1, 0, 1, 1);
    beginWidget(0, 0, kWidth, kHeight);
    font.drawString(&mGraphics, "xx", 3, 4);
    endWidget();
    EXPECT_TRUE(isColour(mScreen, 3, 4, kGreen));
    EXPECT_TRUE(isColour(mScreen, 4, 4, kGreen));
    EXPECT_TRUE(isColour(mScreen, 5, 4, kBackground));
    EXPECT_TRUE(isColour(mScreen, 3, 5, kBackground));
}

TEST_F(ImageFontTest, AlphaChannelOfTheImageIsKept) {
    // Every other picture here is RGBA and opaque everywhere (drawn opaque); this glyph has a
    // transparent pixel, so the image keeps its alpha channel.
    SDL_Surface* picture = makePicture(4, 3);
    fillRect(picture, 0, 0, 4, 3, kSeparator);
    fillRect(picture, 1, 0, 2, 2, kRed);
    fillRect(picture, 2, 0, 1, 1, 0x000000, 0);
    ImageFont font;
    font.LoadFont(writeFontImage("alpha.png", picture), "g");
    expectRect(font.glyph('g'), 1, 0, 2, 2);
    SDL_Surface* expected = snapshot();
    fillRect(expected, 30, 5, 1, 2, kRed);
    fillRect(expected, 31, 6, 1, 1, kRed);
    beginWidget(0, 0, kWidth, kHeight);
    font.drawString(&mGraphics, "g", 30, 5);
    endWidget();
    EXPECT_EQ(firstDifference(mScreen, expected), "");
    SDL_FreeSurface(expected);
}

TEST_F(ImageFontTest, GlyphRowCutShortByTheImageDrawsWhatThereIs) {
    // The second glyph row is only 2 of its 6 pixels high: the glyph keeps the row height and
    // drawing it shows the two rows the image has.
    ImageFont font;
    font.LoadFont(writeFontImage("cut.png", makeFontImage(kRows, kGlyphHeight, 13, kSeparator, -4)),
                  kGlyphs);
    expectRect(font.glyph('b'), 1, 7, 3, 6);
    SDL_Surface* expected = snapshot();
    fillRect(expected, 20, 10, 3, 2, kGreen);
    beginWidget(0, 0, kWidth, kHeight);
    font.drawString(&mGraphics, "b", 20, 10);
    endWidget();
    EXPECT_EQ(firstDifference(mScreen, expected), "");
    SDL_FreeSurface(expected);
}

TEST_F(ImageFontTest, LoadingAgainReplacesOnlyTheNamedGlyphs) {
    ImageFont font;
    font.LoadFont(fivePath(), kGlyphs);
    const std::string second = writeFontImage(
        "second.png", makeFontImage({{{'a', 2, kGreen}, {'q', 3, kWhite}}}, 4, 9, kSeparator));
    font.LoadFont(second, "aq");
    EXPECT_EQ(font.fileName(), second);
    EXPECT_EQ(font.getHeight(), 4);
    expectRect(font.glyph('a'), 1, 0, 2, 4);
    expectRect(font.glyph('q'), 4, 0, 3, 4);
    // Earlier glyphs stay as they were; they now cut from the new image (clipped by it).
    expectRect(font.glyph('b'), 1, 7, 3, 6);
    expectRect(font.glyph(' '), 1, 0, 4, 6);
    beginWidget(0, 0, kWidth, kHeight);
    font.drawString(&mGraphics, "baq", 0, 0);
    endWidget();
    EXPECT_TRUE(isColour(mScreen, 3, 0, kGreen));
    EXPECT_TRUE(isColour(mScreen, 5, 3, kWhite));
}

TEST_F(ImageFontTest, AnEmptyFontMeasuresNothingAndDrawsSafely) {
    ImageFont font;
    EXPECT_EQ(font.image(), nullptr);
    EXPECT_EQ(font.fileName(), "");
    EXPECT_EQ(font.getHeight(), 0);
    EXPECT_EQ(font.getWidth("abc"), 0);
    beginWidget(0, 0, kWidth, kHeight);
    font.drawString(&mGraphics, "abc", 10, 10, gcn::Color(255, 0, 0));
    endWidget();
}

}  // namespace
