// The engine's TrueType font: loading and its argument forms, refused files and point sizes,
// measuring and drawing UTF-8 text compared with SDL_ttf's own rendering, styles and colours,
// and malformed UTF-8.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <guichan/exception.hpp>

#include <climits>
#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "widgets/ImageFont.h"
#include "widgets/Label.h"
#include "widgets/TrueType_Font.h"

namespace {

// The text as SDL_ttf renders it itself (solid mode), and its size.
struct Reference {
    explicit Reference(int pointSize, int style = TTF_STYLE_NORMAL)
        : font(TTF_OpenFont(kDejaVuSans, pointSize)) {
        if (font != nullptr) {
            TTF_SetFontStyle(font, style);
        }
    }
    ~Reference() {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    int width(const char* utf8) const {
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(font, utf8, &w, &h);
        return w;
    }
    SDL_Surface* render(const char* utf8, Uint32 rgb) const {
        const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                               static_cast<Uint8>(rgb), 0};
        return TTF_RenderUTF8_Solid(font, utf8, colour);
    }
    TTF_Font* font;
};

class TrueTypeFontTest : public FontTest {
  protected:
    // The screen after drawing the reference rendering at (x, y) on a clear screen.
    SDL_Surface* expectedScreen(const Reference& reference, const char* utf8, Uint32 rgb, int x,
                                int y) {
        SDL_Surface* expected = snapshot();
        SDL_Surface* text = reference.render(utf8, rgb);
        EXPECT_NE(text, nullptr);
        blitAt(text, expected, x, y);
        SDL_FreeSurface(text);
        return expected;
    }
    // Whether any pixel differs from the background.
    bool anythingDrawn() {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (!isColour(mScreen, x, y, kBackground)) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(TrueTypeFontTest, LoadsAndMeasuresLikeSdlTtf) {
    TrueType_Font font;
    EXPECT_EQ(font.getFontType(), EngineFont::kTrueTypeFont);
    EXPECT_EQ(EngineFont::typeOf(&font), EngineFont::kTrueTypeFont);
    EXPECT_FALSE(font.isOpen());
    EXPECT_TRUE(font.load(kDejaVuSans, 12));
    EXPECT_TRUE(font.isOpen());
    Reference reference(12);
    ASSERT_NE(reference.font, nullptr);
    EXPECT_EQ(font.getHeight(), TTF_FontHeight(reference.font));
    EXPECT_GT(font.getHeight(), 0);
    EXPECT_EQ(font.getWidth("Hello"), reference.width("Hello"));
    EXPECT_GT(font.getWidth("Hello"), 0);
    EXPECT_EQ(font.getWidth(""), 0);
    // Non-ASCII UTF-8 measures as the characters it encodes.
    const char* text =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x82\xAC";  // "Grüße €"
    EXPECT_EQ(font.getWidth(text), reference.width(text));
    EXPECT_NE(font.getWidth(text), font.getWidth("Gr??????e ???"));
}

TEST_F(TrueTypeFontTest, RefusedFilesAndPointSizes) {
    mDir->write("notafont.ttf", "This is plain text, not a font.\n");
    mDir->write("empty.ttf", "");
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {mDir->path("missing.ttf"), 12},
        {mDir->path("notafont.ttf"), 12},
        {mDir->path("empty.ttf"), 12},
        {mDir->dir(), 12},  // a directory
        {kDejaVuSans, 0},
        {kDejaVuSans, -5},
        {kDejaVuSans, INT32_MIN},
        {kDejaVuSans, TrueType_Font::kMaxPointSize + 1},
        {kDejaVuSans, 2000000000},
        {kDejaVuSans, INT32_MAX},
    };
    TrueType_Font font;
    for (const auto& [path, size] : cases) {
        SCOPED_TRACE(path + " at " + std::to_string(size));
        ASSERT_TRUE(font.load(kDejaVuSans, 12));
        // The open font is closed first; the refused one leaves the font closed.
        EXPECT_FALSE(font.load(path.c_str(), size));
        EXPECT_FALSE(font.isOpen());
        EXPECT_EQ(font.getWidth("abc"), 0);
        EXPECT_EQ(font.getHeight(), 0);
    }
    EXPECT_TRUE(font.load(kDejaVuSans, TrueType_Font::kMinPointSize));
    EXPECT_TRUE(font.load(kDejaVuSans, 40));
    EXPECT_EQ(font.getHeight(), TTF_FontHeight(Reference(40).font));
}

TEST_F(TrueTypeFontTest, NullPathKeepsTheOpenFont) {
    TrueType_Font font;
    EXPECT_FALSE(font.load(nullptr, 12));
    EXPECT_FALSE(font.isOpen());
    ASSERT_TRUE(font.load(kDejaVuSans, 12, 10, 20, 30));
    TTF_Font* open = font.ttfFont();
    EXPECT_FALSE(font.load(nullptr, 20));
    EXPECT_FALSE(font.load(nullptr, 20, 1));
    EXPECT_FALSE(font.load(nullptr, 20, 255, 255, 255));
    EXPECT_EQ(font.ttfFont(), open);
    EXPECT_EQ(font.textColor().r, 10);
    EXPECT_EQ(font.textColor().g, 20);
    EXPECT_EQ(font.textColor().b, 30);
    font.close();
    EXPECT_FALSE(font.isOpen());
    font.close();
    font.setStyle(TTF_STYLE_BOLD);  // nothing without a font
}

TEST_F(TrueTypeFontTest, StyleAndColourForms) {
    TrueType_Font font;
    ASSERT_TRUE(font.load(kDejaVuSans, 12, TTF_STYLE_BOLD));
    EXPECT_EQ(TTF_GetFontStyle(font.ttfFont()), TTF_STYLE_BOLD);
    EXPECT_EQ(font.getWidth("Hello"), Reference(12, TTF_STYLE_BOLD).width("Hello"));
    font.setStyle(TTF_STYLE_ITALIC | TTF_STYLE_UNDERLINE);
    EXPECT_EQ(TTF_GetFontStyle(font.ttfFont()), TTF_STYLE_ITALIC | TTF_STYLE_UNDERLINE);
    // A new load starts a new font in the normal style.
    ASSERT_TRUE(font.load(kDejaVuSans, 12));
    EXPECT_EQ(TTF_GetFontStyle(font.ttfFont()), TTF_STYLE_NORMAL);
    // The colour components keep their low 8 bits; a refused file still sets the colour.
    EXPECT_FALSE(font.load(mDir->path("missing.ttf").c_str(), 12, 300, -1, 256));
    EXPECT_EQ(font.textColor().r, 44);
    EXPECT_EQ(font.textColor().g, 255);
    EXPECT_EQ(font.textColor().b, 0);
}

TEST_F(TrueTypeFontTest, DrawsInItsColourAtTheWidgetOffset) {
    TrueType_Font font;
    ASSERT_TRUE(font.load(kDejaVuSans, 12, 255, 0, 0));
    Reference reference(12);
    SDL_Surface* expected = expectedScreen(reference, "Quelmarind", kRed, 15, 26);
    beginWidget(10, 20, 120, 40);
    font.drawString(&mGraphics, "Quelmarind", 5, 6);
    endWidget();
    EXPECT_EQ(firstDifference(mScreen, expected), "");
    SDL_FreeSurface(expected);

    // The coloured form draws in the colour given; the text colour stays.
    clearScreen();
    expected = expectedScreen(reference, "Quelmarind", 0x00FF00, 15, 26);
    beginWidget(10, 20, 120, 40);
    font.drawString(&mGraphics, "Quelmarind", 5, 6, gcn::Color(0, 255, 0, 17));
    endWidget();
    EXPECT_EQ(firstDifference(mScreen, expected), "");
    SDL_FreeSurface(expected);
    EXPECT_EQ(font.textColor().r, 255);
}

TEST_F(TrueTypeFontTest, DrawsBlackByDefaultAndBoldWhenAsked) {
    TrueType_Font font;
    ASSERT_TRUE(font.load(kDejaVuSans, 14, TTF_STYLE_BOLD));
    Reference bold(14, TTF_STYLE_BOLD);
    SDL_Surface* expected = expectedScreen(bold, "Bold", 0x000000, 3, 4);
    beginWidget(0, 0, kWidth, kHeight);
    font.drawString(&mGraphics, "Bold", 3, 4);
    endWidget();
    EXPECT_EQ(firstDifference(mScreen, expected), "");
    SDL_FreeSurface(expected);
}

TEST_F(TrueTypeFontTest, DrawsNonAsciiUtf8) {
    TrueType_Font font;
    ASSERT_TRUE(font.load(kDejaVuSans, 16));
    const char* text = "\xC3\x84pfel \xE2\x82\xAC \xD0\x96";  // "Äpfel € Ж"
    Reference reference(16);
    SDL_Surface* expected = expectedScreen(reference, text, 0xFFFFFF, 2, 2);
    beginWidget(0, 0, kWidth, kHeight);
    font.drawString(&mGraphics, text, 2, 2, gcn::Color(255, 255, 255));
    endWidget();
    EXPECT_EQ(firstDifference(mScreen, expected), "");
    SDL_FreeSurface(expected);
}

TEST_F(TrueTypeFontTest, NothingDrawnWithoutAFontOrText) {
    TrueType_Font font;
    beginWidget(0, 0, kWidth, kHeight);
    font.drawString(&mGraphics, "closed", 2, 2);
    ASSERT_TRUE(font.load(kDejaVuSans, 12));
    font.drawString(&mGraphics, "", 2, 2);
    font.drawString(&mGraphics, std::string("\0abc", 4), 2, 2);  // ends at the zero byte
    // Far outside SDL's coordinates: nothing, and no wrap-around onto the screen.
    font.drawString(&mGraphics, "far", INT_MAX, 2);
    font.drawString(&mGraphics, "far", 2, INT_MIN);
    font.drawString(&mGraphics, "far", 70000, 2);
    endWidget();
    EXPECT_FALSE(anythingDrawn());
    // Outside drawing the graphics has no clip offset: the library's error.
    EXPECT_THROW(font.drawString(&mGraphics, "x", 0, 0), gcn::Exception);
}

TEST_F(TrueTypeFontTest, Utf8DecodingToSixteenBitCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Uint16> characters;
    };
    const Uint16 r = 0xFFFD;
    const std::vector<Case> cases = {
        {"ascii", "Ab", {'A', 'b'}},
        {"two bytes", "\xC3\xBC", {0xFC}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"beyond 16 bits", "a\xF0\x9F\x98\x80z", {'a', r, 'z'}},
        {"lone continuation", "a\x80z", {'a', r, 'z'}},
        {"invalid lead bytes", "\xFF\xFE\xC0\xC1\xF5", {r, r, r, r, r}},
        {"overlong", "\xC0\xAF\xE0\x80\xAF", {r, r, r, r, r}},
        {"surrogate", "\xED\xA0\x80", {r, r, r}},
        {"cut at the end (2)", "ab\xC3", {'a', 'b', r}},
        {"cut at the end (3)", "ab\xE2\x82", {'a', 'b', r, r}},
        {"cut at the end (4)", "ab\xF0\x9F\x98", {'a', 'b', r, r, r}},
        {"cut by another lead",
         "\xE2\x82"
         "A",
         {r, r, 'A'}},
        {"byte-order marks",
         "\xEF\xBF\xBE"
         "a\xEF\xBB\xBF",
         {r, 'a', 0xFEFF}},
        {"zero byte ends", std::string("ab\0cd", 5), {'a', 'b'}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Uint16> expected = c.characters;
        expected.push_back(0);
        EXPECT_EQ(TrueType_Font::toUnicode(c.text), expected);
    }
}

TEST_F(TrueTypeFontTest, MalformedUtf8MeasuresAndDrawsWithReplacements) {
    TrueType_Font font;
    ASSERT_TRUE(font.load(kDejaVuSans, 12));
    Reference reference(12);
    // The text ends in a cut sequence; it is held in a buffer of exactly its size so that a
    // read past its end would be caught.
    const char bytes[] = {'a', '\xFF', 'b', '\xE2', '\x82'};
    const std::string text(bytes, sizeof bytes);
    const char* replaced =
        "a\xEF\xBF\xBD"
        "b\xEF\xBF\xBD\xEF\xBF\xBD";
    EXPECT_EQ(font.getWidth(text), reference.width(replaced));
    SDL_Surface* expected = expectedScreen(reference, replaced, kRed, 4, 4);
    beginWidget(0, 0, kWidth, kHeight);
    font.drawString(&mGraphics, text, 4, 4, gcn::Color(255, 0, 0));
    endWidget();
    EXPECT_EQ(firstDifference(mScreen, expected), "");
    SDL_FreeSurface(expected);
    // U+FFFE would make SDL_ttf swap the bytes of the characters after it.
    EXPECT_EQ(font.getWidth("\xEF\xBF\xBE"
                            "BC"),
              reference.width("\xEF\xBF\xBD"
                              "BC"));
}

}  // namespace

// A script may drop a font while widgets still draw with it: deleting the font hands those
// widgets (and the global font, if it was the one) back to the library's default font.
TEST_F(TrueTypeFontTest, DeletedFontLeavesItsWidgets) {
    Label plain;
    gcn::Font* const libraryDefault = plain.getFont();
    Label label;
    label.setSize(kWidth, kHeight);
    Label other;
    {
        TrueType_Font font;
        ASSERT_TRUE(font.load(kDejaVuSans, 12));
        ImageFont spare;
        label.setFont(&font);
        label.setCaption("caption");
        other.setFont(&spare);
        gcn::Widget::setGlobalFont(&font);
        beginWidget(0, 0, kWidth, kHeight);
        label.draw(&mGraphics);
        endWidget();
    }
    EXPECT_EQ(plain.getFont(), libraryDefault);
    EXPECT_EQ(label.getFont(), libraryDefault);
    EXPECT_EQ(other.getFont(), libraryDefault);
    label.setCaption("again");
    beginWidget(0, 0, kWidth, kHeight);
    label.draw(&mGraphics);
    endWidget();
}
