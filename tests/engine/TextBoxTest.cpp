// The text box: rows split at backslash-n, getText, the transparent start and the opaque
// fill, rows drawn through the caption cache, more rows than the cache has slots, and texts of
// any length and bytes; the text field as the library's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "SdlTestSupport.h"
#include "WidgetTestScreen.h"
#include "widgets/TextBox.h"
#include "widgets/TextField.h"
#include "widgets/TrueType_Font.h"

namespace {

class TextBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(mFont.load(kDejaVuSans, 12));
        mBox.setDimension(gcn::Rectangle(0, 0, 200, 320));
        mScreen.mTop.add(&mBox);
    }
    void TearDown() override { mScreen.mTop.remove(&mBox); }

    // The library fits the box to its text when the font changes: the box is sized again.
    void useFont(gcn::Font* font) {
        mBox.setFont(font);
        mBox.setDimension(gcn::Rectangle(0, 0, 200, 320));
    }

    std::vector<std::string> rows() {
        std::vector<std::string> result;
        for (unsigned i = 0; i < mBox.getNumberOfRows(); ++i) {
            result.push_back(mBox.getTextRow(static_cast<int>(i)));
        }
        return result;
    }

    // Pixels in colour within rows y0 to y1 - 1 of the box.
    int count(Uint32 rgb, int y0, int y1) {
        return countColour(mScreen.mScreen, 0, y0, 200, y1 - y0, rgb);
    }

    WidgetTestScreen mScreen;
    TrueType_Font mFont;
    TextBox mBox;
};

}  // namespace

TEST_F(TextBoxTest, RowsSplitAtBackslashN) {
    using Rows = std::vector<std::string>;
    struct Case {
        std::string text;
        Rows rows;
        std::string joined;
    } cases[] = {
        {"a\\nb", {"a", "b"}, "a\nb"},
        {"a\nb", {"a\nb"}, "a\nb"},
        {"", {""}, ""},
        {"\\n", {"", ""}, "\n"},
        {"x\\n\\ny\\", {"x", "", "y\\"}, "x\n\ny\\"},
        {"\\\\nz", {"\\", "z"}, "\\\nz"},
        {std::string("a\0b\\nc", 6), {std::string("a\0b", 3), "c"}, std::string("a\0b\nc", 5)},
    };
    for (const Case& c : cases) {
        mBox.setText(c.text);
        EXPECT_EQ(rows(), c.rows) << c.text;
        EXPECT_EQ(mBox.getText(), c.joined) << c.text;
        EXPECT_EQ(mBox.getCaretRow(), 0u);
        EXPECT_EQ(mBox.getCaretColumn(), 0u);
    }
    // The size stays.
    EXPECT_EQ(mBox.getWidth(), 200);
    EXPECT_EQ(mBox.getHeight(), 320);
}

TEST_F(TextBoxTest, TransparentUntilOpaque) {
    EXPECT_FALSE(mBox.isOpaque());
    EXPECT_TRUE(mBox.isEditable());
    EXPECT_TRUE(mBox.isFocusable());
    mBox.setBackgroundColor(gcn::Color(0, 0, 255));
    mScreen.draw();
    EXPECT_EQ(count(0x0000FF, 0, 320), 0);
    mBox.setOpaque(true);
    mScreen.draw();
    EXPECT_EQ(count(0x0000FF, 0, 320), 200 * 320);
}

TEST_F(TextBoxTest, RowsThroughTheCaptionCache) {
    useFont(&mFont);
    mBox.setCaptionColor(255, 0, 0);
    mBox.setText("first\\nsecond\\nthird");
    mScreen.draw();
    const int h = mFont.getHeight();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(mBox.captionCache().made(i));
        EXPECT_GT(count(0xFF0000, i * h, (i + 1) * h), 10) << "row " << i;
    }
    EXPECT_FALSE(mBox.captionCache().made(3));
    EXPECT_EQ(count(0xFF0000, 3 * h, 320), 0);
    // Rows stay as rendered until the next setText.
    mBox.setCaptionColor(0, 255, 0);
    mScreen.draw();
    EXPECT_EQ(count(0x00FF00, 0, 320), 0);
    mBox.setText("first");
    mScreen.draw();
    EXPECT_GT(count(0x00FF00, 0, h), 10);
    EXPECT_EQ(count(0xFF0000, 0, 320), 0);
}

TEST_F(TextBoxTest, RowsBeyondTheTwentiethAreKeptAndDrawnUncached) {
    useFont(&mFont);
    mBox.setCaptionColor(255, 0, 0);
    const int h = mFont.getHeight();
    ASSERT_LE(21 * h, 320);
    std::string text;
    std::string joined;
    for (int i = 0; i < 30; ++i) {
        text += (i ? "\\n" : "") + std::string("row ") + std::to_string(i);
        joined += (i ? "\n" : "") + std::string("row ") + std::to_string(i);
    }
    mBox.setText(text);
    EXPECT_EQ(mBox.getNumberOfRows(), 30u);
    EXPECT_EQ(mBox.getText(), joined);
    mScreen.draw();
    mScreen.draw();
    EXPECT_TRUE(mBox.captionCache().made(19));
    // Row 20 lies inside the box: drawn without a slot.
    EXPECT_GT(count(0xFF0000, 20 * h, 21 * h), 10);
    // Rows below the box draw nothing, wherever they would be.
    mBox.setHeight(20 * h);
    mScreen.draw();
    EXPECT_EQ(count(0xFF0000, 20 * h, 320), 0);
}

TEST_F(TextBoxTest, HugeTextsAndZeroBytes) {
    useFont(&mFont);
    std::string huge(100000, 'x');
    mBox.setText(huge);
    mScreen.draw();
    EXPECT_EQ(mBox.getText(), huge);
    std::string many;
    for (int i = 0; i < 20000; ++i) {
        many += "ab\\n";
    }
    mBox.setText(many);
    EXPECT_EQ(mBox.getNumberOfRows(), 20001u);
    mScreen.draw();
    useFont(nullptr);  // the library's font: every row drawn straight away
    mScreen.draw();
    mBox.setText(std::string("\0\0\\n\0", 5));
    mScreen.draw();
    EXPECT_EQ(mBox.getText(), std::string("\0\0\n\0", 4));
}

TEST(TextFieldTest, TheLibrarysField) {
    TextField field;
    field.setText("hello");
    field.setCaretPosition(99);
    EXPECT_EQ(field.getCaretPosition(), 5u);
    field.setText("hi");
    EXPECT_EQ(field.getText(), "hi");
    EXPECT_EQ(field.getCaretPosition(), 2u);
}
