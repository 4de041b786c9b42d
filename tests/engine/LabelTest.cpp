// The label: its background rule, the caption through the caption cache, adjustSize, its own
// tap handling (also while its parent glides) and captions of any length and bytes.
#include <gtest/gtest.h>

#include <guichan/actionlistener.hpp>

#include <string>

#include "FontTestSupport.h"
#include "SdlTestSupport.h"
#include "WidgetTestScreen.h"
#include "widgets/Container.h"
#include "widgets/Label.h"
#include "widgets/TrueType_Font.h"

namespace {

// Counts the action events the label sends, for the tap test.
struct ActionCount : gcn::ActionListener {
    int count = 0;
    void action(const gcn::ActionEvent&) override { ++count; }
};

// Shared label fixture: a 14-point DejaVuSans font, and a 120 x 30 label at (10, 20) on the test
// screen's top container.
class LabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(mFont.load(kDejaVuSans, 14));
        mLabel.setDimension(gcn::Rectangle(10, 20, 120, 30));
        mScreen.mTop.add(&mLabel);
    }
    // mLabel is declared last, so it is destroyed first. Removing it here keeps the top container
    // from holding a pointer to a destroyed widget.
    void TearDown() override { mScreen.mTop.remove(&mLabel); }

    // Pixels of the label's rectangle in colour.
    int count(Uint32 rgb) { return countColour(mScreen.mScreen, 10, 20, 120, 30, rgb); }

    WidgetTestScreen mScreen;
    TrueType_Font mFont;
    Label mLabel;
};

}  // namespace

TEST_F(LabelTest, BackgroundUnlessOpaqueWhite) {
    mScreen.draw();
    // All 3600 pixels stay black: an opaque white background is not painted.
    EXPECT_EQ(count(0), 120 * 30);  // white background: nothing filled
    mLabel.setBackgroundColor(gcn::Color(0, 0, 255));
    mScreen.draw();
    EXPECT_EQ(count(0x0000FF), 120 * 30);
    mLabel.setBackgroundColor(gcn::Color(255, 255, 255, 254));
    mScreen.draw();
    // Alpha 254 blends the white over black, so no pixel comes out exactly 0xFFFFFF.
    EXPECT_EQ(count(0xFFFFFF), 0);  // not opaque white: filled, blended over black
}

TEST_F(LabelTest, CaptionThroughTheCacheInTheCaptionColour) {
    mLabel.setFont(&mFont);
    mLabel.setCaption("Score");
    // Only the low 8 bits count: 0x1FF becomes 255.
    mLabel.setCaptionColor(0x1FF, 0, 0);  // low 8 bits
    EXPECT_EQ(mLabel.captionColor(), gcn::Color(255, 0, 0));
    mScreen.draw();
    EXPECT_TRUE(mLabel.captionCache().made(0));
    EXPECT_FALSE(mLabel.captionCache().dirty(0));
    EXPECT_GT(count(0xFF0000), 20);
    // A colour change alone shows after the next setCaption.
    mLabel.setCaptionColor(0, 255, 0);
    mScreen.draw();
    EXPECT_EQ(count(0x00FF00), 0);
    mLabel.setCaption("Score");
    mScreen.draw();
    EXPECT_GT(count(0x00FF00), 20);
    EXPECT_EQ(count(0xFF0000), 0);
}

TEST_F(LabelTest, AdjustSizeFitsTheCaption) {
    mLabel.setFont(&mFont);
    mLabel.setCaption("Hello, world");
    mLabel.adjustSize();
    EXPECT_EQ(mLabel.getWidth(), mFont.getWidth("Hello, world"));
    EXPECT_EQ(mLabel.getHeight(), mFont.getHeight());
    EXPECT_GT(mLabel.getWidth(), 40);
}

TEST_F(LabelTest, TapFiresAlsoWhileTheParentGlides) {
    mScreen.mTop.remove(&mLabel);
    Container parent;
    parent.setDimension(gcn::Rectangle(0, 0, 200, 200));
    mScreen.mTop.add(&parent);
    parent.add(&mLabel, 10, 20);
    ActionCount actions;
    mLabel.addActionListener(&actions);
    // The parent glides 20 pixels over 10000 ms. One frame starts the move, and the position is
    // read afterwards, so the tap lands where the label is drawn now.
    parent.moveTo(20, 0, 10000, false);
    mScreen.frame();
    ASSERT_TRUE(parent.isMoving());
    int x = 0;
    int y = 0;
    mLabel.getAbsolutePosition(x, y);
    mScreen.tap(x + 5, y + 5);
    EXPECT_TRUE(parent.isMoving());
    EXPECT_EQ(actions.count, 1);

    // Restores the fixture's layout, so that TearDown's removal from the top container finds the
    // label there.
    mLabel.removeActionListener(&actions);
    parent.remove(&mLabel);
    mScreen.mTop.remove(&parent);
    mScreen.mTop.add(&mLabel);
}

TEST_F(LabelTest, HugeAndZeroByteCaptions) {
    // The second caption holds embedded zero bytes; building it with an explicit length of 5 keeps
    // all five bytes.
    const std::string huge(100000, 'W');
    const std::string zeros("a\0b\0c", 5);
    for (const std::string* caption : {&huge, &zeros}) {
        mLabel.setFont(&mFont);
        mLabel.setCaption(*caption);
        // The caption comes back byte for byte, including its length.
        EXPECT_EQ(mLabel.getCaption(), *caption);
        mScreen.draw();
        mLabel.adjustSize();
        mLabel.setDimension(gcn::Rectangle(10, 20, 120, 30));
        mLabel.setFont(nullptr);  // the library's own font
        mLabel.setCaption(*caption);
        mScreen.draw();
    }
    mLabel.setAlignment(7);  // draws nothing with a non-TrueType font
    mScreen.draw();
    EXPECT_EQ(mLabel.alignment(), 7);
}
