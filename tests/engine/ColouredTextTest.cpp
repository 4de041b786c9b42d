// The screen graphics' coloured text operations: anchors for each alignment (integer halves
// truncated toward zero), the font's coloured drawString or a generic font's own one, the
// library's errors, and the font types.
#include <gtest/gtest.h>

#include <guichan/exception.hpp>
#include <guichan/font.hpp>

#include <climits>
#include <string>
#include <vector>

#include "widgets/EngineFont.h"
#include "widgets/ScreenGraphics.h"

namespace {

// One recorded drawString call. coloured tells which overload ran, and r, g and b stay zero for
// the plain one, so a test can see whether the colour reached the font.
struct Call {
    std::string text;
    int x;
    int y;
    bool coloured;
    int r, g, b;
};

// Measures every byte as `mAdvance` pixels and records what it is asked to draw.
class RecordingFont : public gcn::Font, public EngineFont {
  public:
    // The advance is the width of each byte, so with 5 the string "abc" measures 15 and its centre
    // offset is 15 / 2 = 7.
    explicit RecordingFont(int advance) : mAdvance(advance) {}
    int getWidth(const std::string& text) const override {
        return static_cast<int>(text.size()) * mAdvance;
    }
    int getHeight() const override { return 10; }
    void drawString(gcn::Graphics*, const std::string& text, int x, int y) override {
        calls.push_back(Call{text, x, y, false, 0, 0, 0});
    }
    // The coloured overload keeps the colour's channels, which is how the anchor cases check that
    // red (r 255) arrived.
    void drawString(gcn::Graphics*, const std::string& text, int x, int y,
                    const gcn::Color& color) override {
        calls.push_back(Call{text, x, y, true, color.r, color.g, color.b});
    }
    int getFontType() const override { return kGenericFont; }

    std::vector<Call> calls;

  private:
    int mAdvance;
};

// A library font without the engine's additions.
class GenericFont : public gcn::Font {
  public:
    // Three pixels per byte, so "ab" measures 6. Only the plain drawString exists, so a colour
    // passed to ScreenGraphics has no way into this font.
    int getWidth(const std::string& text) const override {
        return static_cast<int>(text.size()) * 3;
    }
    int getHeight() const override { return 5; }
    void drawString(gcn::Graphics*, const std::string& text, int x, int y) override {
        calls.push_back(Call{text, x, y, false, 0, 0, 0});
    }
    std::vector<Call> calls;
};

// Takes a plain function pointer, so every operation must be a capture-less lambda. Each one gets
// a fresh ScreenGraphics with no font unless the lambda sets one. It returns the library
// exception's message and stores the throwing function's name in *function. Without a throw it
// returns an empty string and leaves *function as it was.
std::string errorOf(void (*operation)(ScreenGraphics&), std::string* function) {
    ScreenGraphics graphics;
    try {
        operation(graphics);
    } catch (const gcn::Exception& e) {
        *function = e.getFunction();
        return e.getMessage();
    }
    return "";
}

TEST(ColouredTextTest, AnchorsOfDrawTextAndDrawTextRect) {
    ScreenGraphics graphics;
    RecordingFont font(5);  // "abc" is 15 wide
    graphics.setFont(&font);
    const gcn::Color red(255, 0, 0, 9);
    struct Case {
        bool rect;
        int x;
        int width;
        int alignment;
        int expectedX;
    };
    // Alignments 0, 1 and 2 are left, centre and right; 1 gives the same 93 as
    // gcn::Graphics::CENTER below. Right of a rect: 10 + 40 - 15 = 35, and with width 10 it is 10
    // + 10 - 15 = 5. The last two cases need the result held at INT_MIN and INT_MAX, where INT_MIN
    // - 15 and INT_MAX + INT_MAX - 15 would leave the int range.
    const Case cases[] = {
        {false, 100, 0, 0, 100},
        {false, 100, 0, 1, 93},  // 100 - 15 / 2
        {false, 100, 0, 2, 85},
        {false, -3, 0, 1, -10},
        {true, 10, 40, 0, 10},
        {true, 10, 40, 1, 22},  // 10 + (40 - 15) / 2
        {true, 10, 40, 2, 35},
        {true, 10, 10, 1, 8},  // (10 - 15) / 2 is -2 (toward zero), not -3
        {true, 10, 10, 2, 5},
        // Extreme coordinates stay in range.
        {false, INT_MIN, 0, 2, INT_MIN},
        {true, INT_MAX, INT_MAX, 2, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "/" + std::to_string(c.alignment));
        font.calls.clear();
        if (c.rect) {
            // The height 999 has no effect on the vertical anchor: the font still receives y 7.
            graphics.drawTextRect("abc", c.x, 7, c.width, 999, c.alignment, red);
        } else {
            graphics.drawText("abc", c.x, 7, c.alignment, red);
        }
        // Each drawText or drawTextRect call must reach the font exactly once.
        ASSERT_EQ(font.calls.size(), 1u);
        EXPECT_EQ(font.calls[0].x, c.expectedX);
        EXPECT_EQ(font.calls[0].y, 7);
        EXPECT_TRUE(font.calls[0].coloured);
        EXPECT_EQ(font.calls[0].r, 255);
        EXPECT_EQ(font.calls[0].text, "abc");
    }
    // The library's drawText stays: the font's own colour.
    font.calls.clear();
    // The overload without a colour goes to the font's plain drawString but anchors the same way:
    // 100 - 15 / 2 = 93.
    graphics.drawText("abc", 100, 7, gcn::Graphics::CENTER);
    ASSERT_EQ(font.calls.size(), 1u);
    EXPECT_FALSE(font.calls[0].coloured);
    EXPECT_EQ(font.calls[0].x, 93);
}

TEST(ColouredTextTest, AGenericFontDrawsInItsOwnColour) {
    ScreenGraphics graphics;
    GenericFont font;
    graphics.setFont(&font);
    EXPECT_EQ(graphics.getFont(), &font);
    // Right-aligned at 20, a 6-wide string starts at 14. Centred in a 10-wide rect at 20, it
    // starts at 20 + (10 - 6) / 2 = 22.
    graphics.drawText("ab", 20, 1, 2, gcn::Color(1, 2, 3));
    graphics.drawTextRect("ab", 20, 1, 10, 10, 1, gcn::Color(1, 2, 3));
    ASSERT_EQ(font.calls.size(), 2u);
    EXPECT_EQ(font.calls[0].x, 14);
    EXPECT_EQ(font.calls[1].x, 22);
    // typeOf gives kGenericFont both for a font that is not an EngineFont and for a null pointer.
    EXPECT_EQ(EngineFont::typeOf(&font), EngineFont::kGenericFont);
    EXPECT_EQ(EngineFont::typeOf(nullptr), EngineFont::kGenericFont);
}

TEST(ColouredTextTest, LibraryErrors) {
    std::string function;
    EXPECT_EQ(errorOf([](ScreenGraphics& g) { g.drawText("a", 0, 0, 0, gcn::Color()); }, &function),
              "No font set.");
    EXPECT_EQ(function, "gcn::Graphics::drawText");
    EXPECT_EQ(errorOf([](ScreenGraphics& g) { g.drawTextRect("a", 0, 0, 5, 5, 1, gcn::Color()); },
                      &function),
              "No font set.");
    EXPECT_EQ(function, "gcn::Graphics::drawTextRect");

    // Static so that errorOf's capture-less lambdas can reach it. It is set only inside the
    // lambdas, after the first two cases have checked the errors raised without a font.
    static RecordingFont font(4);
    EXPECT_EQ(errorOf(
                  [](ScreenGraphics& g) {
                      g.setFont(&font);
                      g.drawText("a", 0, 0, 3, gcn::Color());
                  },
                  &function),
              "Unknown alignment.");
    EXPECT_EQ(function, "gcn::Graphics::drawText");
    EXPECT_EQ(errorOf(
                  [](ScreenGraphics& g) {
                      g.setFont(&font);
                      g.drawTextRect("a", 0, 0, 5, 5, -1, gcn::Color());
                  },
                  &function),
              "Unknown alignment.");
    EXPECT_EQ(function, "gcn::Graphics::drawTextRect");
    // No call reached the font: an unknown alignment (3 or -1) throws before anything is drawn.
    EXPECT_TRUE(font.calls.empty());
}

}  // namespace
