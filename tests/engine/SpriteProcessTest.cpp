// The progress display: the part of the sprite shown for a value (from the left or from the
// bottom), nothing until range and value are set while the animation still runs, the type
// string, and ranges and values that could divide by zero or overflow.
#include <gtest/gtest.h>

#include <climits>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "ValueTextTestSprites.h"
#include "WidgetTestScreen.h"
#include "sprites/SpriteInstance.h"
#include "sprites/SpriteManager.h"
#include "widgets/SpriteProcess.h"

namespace {

// The process at (20, 30), 80 x 40, showing the red bar.
class SpriteProcessTest : public ::testing::Test {
  protected:
    // The sprites come from the shared test sheet, so they must be loaded into mManager before the
    // widget is built with the manager and the sprite name "bar". The "show" action plays
    // endlessly (-1). The widget is placed at (20, 30), 80 x 40, which is the rectangle that
    // redColumns and redRows probe.
    void SetUp() override {
        ASSERT_TRUE(loadValueTextSprites(mDir, mManager));
        mProcess = new SpriteProcess(&mManager, "bar");
        mProcess->playAction("show", -1);
        mProcess->setDimension(gcn::Rectangle(20, 30, 80, 40));
        mScreen.mTop.add(mProcess);
    }
    // The fixture owns the widget and deletes it itself. Members are destroyed after TearDown in
    // reverse declaration order, so the process is gone before mManager, mScreen and mDir.
    void TearDown() override { delete mProcess; }

    // The columns (horizontal) or rows (vertical) of the widget that show red.
    int redColumns() {
        // Samples row y = 50, the widget's middle (30 + 40 / 2), at each of its 80 columns, so a
        // horizontal fill of any height is counted once per column.
        int n = 0;
        for (int x = 0; x < 80; ++x) {
            n += isColour(mScreen.mScreen, 20 + x, 50, kSpriteRed) ? 1 : 0;
        }
        return n;
    }
    int redRows() {
        // Samples column x = 60, the widget's middle (20 + 80 / 2), at each of its 40 rows.
        int n = 0;
        for (int y = 0; y < 40; ++y) {
            n += isColour(mScreen.mScreen, 60, 30 + y, kSpriteRed) ? 1 : 0;
        }
        return n;
    }

    TempAppDir mDir;
    WidgetTestScreen mScreen;
    SpriteManager mManager;
    SpriteProcess* mProcess = nullptr;
};

}  // namespace

// With range 0..100 the red width is the value's share of 80 columns, cut to the widget. For
// example, 25 gives 20 and 99 gives 79.2, shown as 79. Out-of-range values are clamped: 150 fills
// all 80 columns and -20 fills none.
TEST_F(SpriteProcessTest, HorizontalFillFromTheLeft) {
    mProcess->setType("horizontal");
    mProcess->setMinMax(0, 100);
    struct Case {
        int value;
        int columns;
    } cases[] = {{25, 20}, {0, 0}, {100, 80}, {50, 40}, {150, 80}, {-20, 0}, {99, 79}};
    for (const Case& c : cases) {
        mProcess->setValue(c.value);
        mScreen.draw();
        EXPECT_EQ(redColumns(), c.columns) << "value " << c.value;
    }
    // The shown part starts at the widget's left edge.
    mProcess->setValue(25);
    mScreen.draw();
    EXPECT_TRUE(isColour(mScreen.mScreen, 20, 50, kSpriteRed));
    EXPECT_TRUE(isColour(mScreen.mScreen, 39, 69, kSpriteRed));
    EXPECT_TRUE(isColour(mScreen.mScreen, 40, 50, 0));
    EXPECT_TRUE(isColour(mScreen.mScreen, 39, 70, 0));
}

// Vertical is the default type. A value of 25 of 0..100 on 40 rows gives 10 rows at the bottom (y
// 60..69), across the whole width from x 20 to x 99, so y 59 stays black.
TEST_F(SpriteProcessTest, VerticalFillFromTheBottom) {
    EXPECT_TRUE(mProcess->isVertical());  // the default
    mProcess->setMinMax(0, 100);
    mProcess->setValue(25);
    mScreen.draw();
    EXPECT_EQ(redRows(), 10);
    EXPECT_TRUE(isColour(mScreen.mScreen, 20, 60, kSpriteRed));
    EXPECT_TRUE(isColour(mScreen.mScreen, 99, 69, kSpriteRed));
    EXPECT_TRUE(isColour(mScreen.mScreen, 20, 59, 0));
    mProcess->setValue(1000);
    mScreen.draw();
    EXPECT_EQ(redRows(), 40);
    mProcess->setValue(-1000);
    mScreen.draw();
    EXPECT_EQ(redRows(), 0);
}

// The pixel at (0, 0) lies outside the widget and serves as the background colour. While range or
// value is unset the widget's middle must match it, yet mScreen.frame() still has to move the
// "run" animation to another frame.
TEST_F(SpriteProcessTest, NothingUntilRangeAndValueAreSetButTheAnimationRuns) {
    mProcess->setType("h");
    mProcess->playAction("run", -1);
    const int first = mProcess->sprite()->currentFrame();
    bool advanced = false;
    for (int i = 0; i < 4; ++i) {
        mScreen.frame();
        advanced = advanced || mProcess->sprite()->currentFrame() != first;
        EXPECT_EQ(redColumns(), 0);
        EXPECT_EQ(pixelAt(mScreen.mScreen, 60, 50), pixelAt(mScreen.mScreen, 0, 0));
    }
    EXPECT_TRUE(advanced);

    // A range without a value still draws nothing. Only after setValue(10), the full range, does
    // the pixel at (21, 50) change.
    mProcess->setMinMax(0, 10);  // the value is still unset
    mScreen.frame();
    EXPECT_EQ(pixelAt(mScreen.mScreen, 21, 50), pixelAt(mScreen.mScreen, 0, 0));
    mProcess->setValue(10);
    mScreen.frame();
    EXPECT_NE(pixelAt(mScreen.mScreen, 21, 50), pixelAt(mScreen.mScreen, 0, 0));
}

// Only a lower-case 'v' as the first character means vertical, so "V", "xv" and "" are horizontal.
// A null type leaves the earlier setting in place.
TEST_F(SpriteProcessTest, TypeFollowsTheFirstCharacter) {
    struct Case {
        const char* type;
        bool vertical;
    } cases[] = {{"v", true}, {"horizontal", false}, {"vertical", true},
                 {"", false}, {"V", false},          {"xv", false}};
    for (const Case& c : cases) {
        mProcess->setType(c.type);
        EXPECT_EQ(mProcess->isVertical(), c.vertical) << '"' << c.type << '"';
    }
    mProcess->setType("v");
    mProcess->setType(nullptr);
    EXPECT_TRUE(mProcess->isVertical());
}

// Each row gives the expected red columns for a range and value, including equal, reversed and
// INT-wide ranges whose arithmetic must not divide by zero or overflow. For example, 100..0 with
// 25 gives (25 - 100) / (0 - 100) = 0.75 of 80 = 60 columns, and INT_MIN..INT_MAX with 0 gives
// half, 40.
TEST_F(SpriteProcessTest, EmptyRangesAndValuesFarOutside) {
    mProcess->setType("h");
    struct Case {
        int min;
        int max;
        int value;
        int columns;
    } cases[] = {
        {50, 50, 50, 80},
        {50, 50, 49, 0},
        {50, 50, 51, 80},
        {0, 100, INT_MAX, 80},
        {0, 100, INT_MIN, 0},
        {INT_MIN, INT_MAX, 0, 40},
        {INT_MAX, INT_MIN, INT_MIN, 80},
        {100, 0, 25, 60},
        {-1, 0, 5, 0},
    };
    for (const Case& c : cases) {
        mProcess->setMinMax(c.min, c.max);
        mProcess->setValue(c.value);
        mScreen.draw();
        EXPECT_EQ(redColumns(), c.columns) << c.min << ".." << c.max << " value " << c.value;
    }
}

// A rectangle that is mostly off-screen, and one with a negative width, must draw without fault.
// After cleanSprite the widget, even when back in place with a value set, shows no red.
TEST_F(SpriteProcessTest, OffScreenAndWithoutSprite) {
    mProcess->setType("h");
    mProcess->setMinMax(0, 10);
    mProcess->setValue(5);
    mProcess->setDimension(gcn::Rectangle(-30000, 200, 70000, 40));
    mScreen.draw();
    mProcess->setDimension(gcn::Rectangle(200, 300, -50, 40));
    mScreen.draw();
    mProcess->cleanSprite();
    mProcess->setDimension(gcn::Rectangle(20, 30, 80, 40));
    mScreen.draw();
    EXPECT_EQ(redColumns(), 0);
}
