// The score label: rolls through the strip frame by frame on the virtual clock, the forward
// wrap past the last cell, unused slots, characters outside the set, missing or too low
// strips, and the label's stillness (no motion, no action events).
#include <gtest/gtest.h>

#include <guichan/actionlistener.hpp>

#include <string>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "ValueTextTestSprites.h"
#include "WidgetTestScreen.h"
#include "platform/EngineClock.h"
#include "sprites/SpriteManager.h"
#include "widgets/ScoreLabel.h"

namespace {

constexpr int kX = 30;
constexpr int kY = 40;

// The offset the engine computes for a roll from start to target after elapsed ms, written
// out in single precision as the label does it.
int expectedOffset(int start, int target, int elapsed) {
    if (start == target || elapsed > 800) {
        return target;
    }
    const float progress = static_cast<float>(elapsed) * 0.00125f;
    if (start < target) {
        return static_cast<int>(progress * static_cast<float>(target - start) +
                                static_cast<float>(start));
    }
    const int last = 200;
    const int v = static_cast<int>(static_cast<float>(last + target - start) * progress + start);
    return v > last ? v - last : v;
}

// A label of the ten digits over the 11-cell strip at (kX, kY).
class ScoreLabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(loadValueTextSprites(mDir, mManager));
        mLabel = new ScoreLabel(&mManager, nullptr, nullptr, "strip", "0123456789");
        mLabel->setDimension(gcn::Rectangle(kX, kY, 100, 20));
        mScreen.mTop.add(mLabel);
    }
    void TearDown() override { delete mLabel; }

    // The strip offset slot i shows on the screen (modulo the 200 rows of ten cells), read
    // from the cell colours; -1 when the slot's column shows no cell at its top row.
    int shownOffset(int slot) {
        const int x = kX + slot * 10 + 5;
        int cell = -1;
        for (int k = 0; k < 10; ++k) {
            if (isColour(mScreen.mScreen, x, kY, scoreCell(k))) {
                cell = k;
            }
        }
        if (cell < 0) {
            return -1;
        }
        int rows = 0;
        while (rows < 20 && isColour(mScreen.mScreen, x, kY + rows, scoreCell(cell))) {
            ++rows;
        }
        return (cell * 20 + 20 - rows) % 200;
    }

    TempAppDir mDir;
    WidgetTestScreen mScreen;
    SpriteManager mManager;
    ScoreLabel* mLabel = nullptr;
};

}  // namespace

TEST_F(ScoreLabelTest, CellsFromTheStrip) {
    EXPECT_EQ(mLabel->cellWidth(), 10);
    EXPECT_EQ(mLabel->cellHeight(), 20);
    EXPECT_EQ(mLabel->characters(), "0123456789");
    for (int i = 0; i < ScoreLabel::kSlotCount; ++i) {
        EXPECT_EQ(mLabel->slot(i).mCharacter, 0);
    }
}

TEST_F(ScoreLabelTest, RollsForwardAndWrapsFrameByFrame) {
    mLabel->setScore("5");
    EXPECT_EQ(mLabel->slot(0).mTargetOffset, 100);
    // Frame k draws at k x 40 ms after the change.
    for (int k = 1; k <= 22; ++k) {
        mScreen.frame();
        const int elapsed = 40 * k;
        EXPECT_EQ(shownOffset(0), expectedOffset(0, 100, elapsed) % 200) << elapsed << " ms";
        EXPECT_EQ(mLabel->offsetAt(0, EngineClock::now()), expectedOffset(0, 100, elapsed));
    }
    EXPECT_EQ(mLabel->offsetAt(0, mLabel->slot(0).mStartTick + 400), 50);

    // From 5 (offset 100) to 3 (offset 60): forward through 200, which is 0 again.
    mLabel->setScore("3");
    const Uint32 start = mLabel->slot(0).mStartTick;
    EXPECT_EQ(mLabel->offsetAt(0, start + 400), 180);
    EXPECT_EQ(mLabel->offsetAt(0, start + 600), 20);
    EXPECT_EQ(mLabel->offsetAt(0, start + 800), 60);
    EXPECT_EQ(mLabel->offsetAt(0, start + 801), 60);
    bool wrapped = false;
    for (int k = 1; k <= 22; ++k) {
        mScreen.frame();
        const int elapsed = 40 * k;
        const int expected = expectedOffset(100, 60, elapsed);
        wrapped = wrapped || expected < 100;
        EXPECT_EQ(shownOffset(0), expected % 200) << elapsed << " ms";
    }
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(shownOffset(0), 60);
}

TEST_F(ScoreLabelTest, OnlyChangedSlotsRollAndShorterTextsFreeSlots) {
    mLabel->setScore("12");
    for (int k = 0; k < 25; ++k) {
        mScreen.frame();
    }
    EXPECT_EQ(shownOffset(0), 20);
    EXPECT_EQ(shownOffset(1), 40);
    mLabel->setScore("13");
    mScreen.frame();
    mScreen.frame();
    EXPECT_EQ(shownOffset(0), 20);  // at rest
    EXPECT_EQ(shownOffset(1), expectedOffset(40, 60, 80));
    EXPECT_NE(shownOffset(1), 60);

    mLabel->setScore("123");
    for (int k = 0; k < 25; ++k) {
        mScreen.frame();
    }
    EXPECT_EQ(shownOffset(2), 60);
    mLabel->setScore("1");
    EXPECT_EQ(mLabel->slot(1).mCharacter, 0);
    EXPECT_EQ(mLabel->slot(2).mCharacter, 0);
    mScreen.frame();
    EXPECT_EQ(shownOffset(0), 20);
    EXPECT_EQ(shownOffset(1), -1);  // not drawn: the background shows
    EXPECT_EQ(shownOffset(2), -1);
    EXPECT_TRUE(isColour(mScreen.mScreen, kX + 15, kY + 10, 0));
}

TEST_F(ScoreLabelTest, CharactersOutsideTheSetAndZeroBytes) {
    mLabel->setScore(
        std::string("7x\0"
                    "9",
                    4));
    EXPECT_EQ(mLabel->slot(1).mTargetOffset, -1);
    EXPECT_EQ(mLabel->slot(2).mCharacter, 0);
    for (int k = 0; k < 25; ++k) {
        mScreen.frame();
    }
    EXPECT_EQ(shownOffset(0), 140);
    // Offset -1 cuts the cell: the strip's first 19 rows one row lower.
    EXPECT_TRUE(isColour(mScreen.mScreen, kX + 15, kY, 0));
    EXPECT_TRUE(isColour(mScreen.mScreen, kX + 15, kY + 1, scoreCell(0)));
    EXPECT_TRUE(isColour(mScreen.mScreen, kX + 25, kY, 0));  // drawing stops at the zero byte

    // Long texts fill the 20 slots and no more.
    mLabel->setDimension(gcn::Rectangle(0, kY, 240, 20));
    mLabel->setScore(std::string(100000, '8'));
    mScreen.frame();
    EXPECT_EQ(mLabel->slot(19).mCharacter, '8');
}

TEST_F(ScoreLabelTest, MissingAndTooLowStripsDrawNothing) {
    struct Case {
        SpriteManager* manager;
        const char* strip;
        const char* characters;
    } cases[] = {{nullptr, "strip", "0123456789"},
                 {&mManager, nullptr, "0123456789"},
                 {&mManager, "nothing", "0123456789"},
                 {&mManager, "thin", "0123456789"},
                 {&mManager, "strip", ""}};
    for (const Case& c : cases) {
        ScoreLabel label(c.manager, "strip", "strip", c.strip, c.characters);
        label.setDimension(gcn::Rectangle(0, 200, 100, 20));
        mScreen.mTop.add(&label);
        label.setScore("0123");
        mScreen.frame();
        mScreen.frame();
        mScreen.mTop.remove(&label);
        if (c.characters[0] == '\0') {
            // One cell, the whole strip; every character is outside the set.
            EXPECT_EQ(label.cellHeight(), 220);
        } else {
            EXPECT_TRUE(isColour(mScreen.mScreen, 5, 205, 0)) << (c.strip ? c.strip : "null");
        }
    }
    ScoreLabel empty;
    empty.setScore("12");
    mScreen.mTop.add(&empty);
    mScreen.frame();
    mScreen.mTop.remove(&empty);
}

TEST_F(ScoreLabelTest, NeitherMovesNorFires) {
    int actions = 0;
    struct Count : gcn::ActionListener {
        int* n;
        void action(const gcn::ActionEvent&) override { ++*n; }
    } count;
    count.n = &actions;
    mLabel->addActionListener(&count);
    mLabel->moveTo(0, 0, 100, true);
    mLabel->moveTo(5, 5, 100, true);
    mLabel->moveFrom(5, 5, 100, false);
    mScreen.mouse(SDL_MOUSEBUTTONDOWN, kX + 5, kY + 5);
    mScreen.mouse(SDL_MOUSEBUTTONUP, kX + 5, kY + 5);
    for (int k = 0; k < 10; ++k) {
        mScreen.frame();
    }
    EXPECT_EQ(mLabel->getX(), kX);
    EXPECT_EQ(mLabel->getY(), kY);
    EXPECT_TRUE(mLabel->isVisible());
    EXPECT_EQ(actions, 0);
    mLabel->removeActionListener(&count);
    EXPECT_EQ(mLabel->getCaption(), "");
}
