// The game's container: the shake, the time process on the virtual clock, the random pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ProbeWidget.h"
#include "SdlTestSupport.h"
#include "WidgetTestScreen.h"
#include "game/FindDiffContainer.h"
#include "game/TimeBar.h"
#include "platform/EngineClock.h"

namespace {

// A progress display that records what the time process tells it.
class StubProcess : public gcn::Widget {
  public:
    void draw(gcn::Graphics*) override {}
    void setMinMax(int32_t min, int32_t max) {
        mMin = min;
        mMax = max;
        ++mRanges;
    }
    void setValue(int32_t value) {
        mValue = value;
        ++mValues;
    }
    // The fraction shown, in percent, clamped as a progress display clamps it.
    int percent() const {
        if (mMax == mMin) {
            return 0;
        }
        const long long span = static_cast<long long>(mMax) - mMin;
        long long done = static_cast<long long>(mValue) - mMin;
        done = std::max(0LL, std::min(done, span));
        return static_cast<int>(done * 100 / span);
    }

    int32_t mMin = 0;
    int32_t mMax = 0;
    int32_t mValue = 0;
    int mRanges = 0;
    int mValues = 0;
};

std::unique_ptr<TimeBar> barFor(StubProcess& process) {
    return std::make_unique<TimeBarOf<StubProcess>>(process);
}

class FindDiffContainerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mBox.setDimension(gcn::Rectangle(0, -5, 100, 100));
        mBox.add(&mMark, 10, 10);
        mScreen.mTop.add(&mBox);
    }

    std::string position() const {
        return std::to_string(mBox.getX()) + "," + std::to_string(mBox.getY());
    }

    WidgetTestScreen mScreen;
    FindDiffContainer mBox;
    ProbeWidget mMark{0, 0, 4, 4, gcn::Color(255, 0, 0)};
};

}  // namespace

TEST_F(FindDiffContainerTest, ShakeLastsTwoFramesAndRestsAtZeroMinusFive) {
    mScreen.frame();
    mBox.shake();  // at 1040
    EXPECT_TRUE(mBox.shaking());
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        if (i == 0) {
            mBox.shake();  // a second shake within 50 ms is ignored and does not extend it
        }
        mScreen.frame();
        seen.push_back(position());
        // The child at (10, 10) of the container shows where it was drawn.
        const int x = mBox.getX() + 10;
        const int y = mBox.getY() + 10;
        EXPECT_TRUE(isColour(mScreen.mScreen, x, y, kRed)) << i << " at " << x << "," << y;
    }
    // 1080 (40 ms): still shaking; 1120 (80 ms > 50): back at rest.
    EXPECT_EQ(seen, (std::vector<std::string>{"-5,0", "0,-5", "0,-5", "0,-5"}));
    EXPECT_FALSE(mBox.shaking());
}

TEST_F(FindDiffContainerTest, ShakeEndsAtTheRestPositionAndCancelsAGlide) {
    mBox.setPosition(30, 40);
    mBox.moveTo(100, 100, 1000, false);
    mScreen.frame();
    ASSERT_TRUE(mBox.isMoving());
    mBox.shake();
    EXPECT_FALSE(mBox.isMoving());
    EXPECT_EQ(position(), "-5,0");
    EngineClock::advanceVirtual(50);  // exactly 50 ms: not yet over
    mScreen.logic();
    EXPECT_EQ(position(), "-5,0");
    EngineClock::advanceVirtual(1);
    mScreen.logic();
    EXPECT_EQ(position(), "0,-5");  // not the earlier (30, 40)
    mScreen.frame();
    EXPECT_EQ(position(), "0,-5");  // the glide stays cancelled
}

TEST_F(FindDiffContainerTest, TimeProcessDrainsFromFullToEmptyFrameByFrame) {
    StubProcess process;
    mBox.setTimeProcessObject(barFor(process));
    const int32_t start = static_cast<int32_t>(EngineClock::now());  // 1000
    mBox.setTimeProcess(start, start + 60000);
    EXPECT_EQ(process.mRanges, 1);
    EXPECT_EQ(process.mMin, start);
    EXPECT_EQ(process.mMax, start + 60000);
    mScreen.frame();
    EXPECT_EQ(process.mValues, 0);  // not active yet
    mBox.setTimeProcessActive(true);
    std::vector<int> percents;
    for (int frame = 1; frame <= 1600; ++frame) {  // 64 seconds
        mScreen.frame();
        const Uint32 elapsed = EngineClock::now() - static_cast<Uint32>(start);
        ASSERT_EQ(process.mValue, start + 60000 - static_cast<int32_t>(elapsed)) << frame;
        if (elapsed == 80 || elapsed == 30000 || elapsed == 60000 || elapsed == 64000) {
            percents.push_back(process.percent());
        }
    }
    EXPECT_EQ(percents, (std::vector<int>{99, 50, 0, 0}));

    // A -1 tick switches the process off; the display then stays as it was.
    const int32_t shown = process.mValue;
    mBox.setTimeProcess(-1, 0);
    EXPECT_FALSE(mBox.timeProcessActive());
    mScreen.frame();
    EXPECT_EQ(process.mValue, shown);
}

TEST_F(FindDiffContainerTest, TimeProcessNeedsBothTicksAndALink) {
    StubProcess process;
    // Without a link only the ticks change.
    mBox.setTimeProcess(5, -1);
    mBox.setTimeProcessActive(true);
    EXPECT_TRUE(mBox.timeProcessActive());
    EXPECT_EQ(mBox.timeStart(), 5);
    mScreen.frame();

    mBox.setTimeProcessObject(barFor(process));
    testing::internal::CaptureStdout();
    mBox.setTimeProcess(0, 5000);
    mBox.setTimeProcess(7, 5000);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "m_nTimeProcessStart == 0\n");
    EXPECT_EQ(process.mRanges, 2);
    mBox.setTimeProcess(0, 5000);
    mScreen.frame();
    EXPECT_EQ(process.mValues, 0);  // a start of 0 leaves the display as set
    mBox.setTimeProcess(1000, 0);
    mScreen.frame();
    EXPECT_EQ(process.mValues, 0);  // so does an end of 0

    // A display deleted while linked is unlinked, not used.
    auto doomed = std::make_unique<StubProcess>();
    mBox.setTimeProcessObject(barFor(*doomed));
    mBox.setTimeProcess(1000, 2000);
    mBox.setTimeProcessActive(true);
    doomed.reset();
    EXPECT_EQ(mBox.timeProcess(), nullptr);
    mScreen.frame();
    // Unlinking removes the watch from the display.
    mBox.setTimeProcessObject(barFor(process));
    mBox.setTimeProcessObject(nullptr);
    EXPECT_EQ(mBox.timeProcess(), nullptr);
}

TEST(FindDiffContainerPool, EachIndexOnceThenNothingAndRepeatableAfterSeeding) {
    FindDiffContainer box;
    int32_t index = 0;
    EXPECT_FALSE(box.popRandomIndex(index));  // empty at creation
    for (int32_t n : {0, -3}) {
        EXPECT_TRUE(box.initRandomIndex(n));
        EXPECT_FALSE(box.popRandomIndex(index)) << n;
    }

    auto draws = [&box](int32_t n) {
        std::vector<int32_t> out;
        EXPECT_TRUE(box.initRandomIndex(n));
        int32_t value = 0;
        while (box.popRandomIndex(value)) {
            out.push_back(value);
        }
        return out;
    };
    std::srand(42);
    const std::vector<int32_t> first = draws(10);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(std::set<int32_t>(first.begin(), first.end()).size(), 10u);
    EXPECT_EQ(*std::min_element(first.begin(), first.end()), 1);
    EXPECT_EQ(*std::max_element(first.begin(), first.end()), 10);
    std::srand(42);
    EXPECT_EQ(draws(10), first);

    // The draw is pool[rand() % count] with the later entries moved down.
    std::srand(7);
    std::vector<int32_t> pool{1, 2, 3, 4, 5};
    std::vector<int32_t> expected;
    while (!pool.empty()) {
        const std::size_t at = static_cast<std::size_t>(std::rand()) % pool.size();
        expected.push_back(pool[at]);
        pool.erase(pool.begin() + static_cast<long>(at));
    }
    std::srand(7);
    EXPECT_EQ(draws(5), expected);

    // Refilling discards what was left; a pool too large is refused and left empty.
    EXPECT_TRUE(box.initRandomIndex(3));
    EXPECT_TRUE(box.popRandomIndex(index));
    EXPECT_TRUE(box.initRandomIndex(2));
    EXPECT_EQ(box.indexCount(), 2u);
    EXPECT_FALSE(box.initRandomIndex(FindDiffContainer::kMaxIndexCount + 1));
    EXPECT_EQ(box.indexCount(), 0u);
}
