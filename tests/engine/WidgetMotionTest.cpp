// Timed motion of widgets on the virtual clock: positions update by update from the easing
// rule, completion, hiding on arrival, interruption, and the ways a glide is cancelled.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ProbeWidget.h"
#include "SdlTestSupport.h"
#include "WidgetTestScreen.h"
#include "platform/EngineClock.h"
#include "widgets/Container.h"

namespace {

// Where a glide from start to target stands after elapsed of duration milliseconds:
// s = (1 - (1 - t)^2)^2 with t and 1 - v in single precision, the squares in double.
int eased(int start, int target, Uint32 elapsed, Uint32 duration) {
    const float t = static_cast<float>(elapsed) / static_cast<float>(duration);
    const float u = 1.0f - t;
    const double v = std::pow(static_cast<double>(u), 2.0);
    const float w = 1.0f - static_cast<float>(v);
    const double s = std::pow(static_cast<double>(w), 2.0);
    return static_cast<int>(static_cast<double>(target - start) * s + static_cast<double>(start));
}

std::string where(const gcn::Widget& widget) {
    return std::to_string(widget.getX()) + "," + std::to_string(widget.getY());
}

class FocusRecorder : public gcn::FocusListener {
  public:
    void focusGained(const gcn::Event&) override { mLog.push_back("gained"); }
    void focusLost(const gcn::Event&) override { mLog.push_back("lost"); }
    std::vector<std::string> mLog;
};

class WidgetMotionTest : public ::testing::Test {
  protected:
    void SetUp() override { mScreen.mTop.add(&mWidget); }

    // Moves the clock by ms and runs the GUI's logic once.
    void step(Uint32 ms) {
        EngineClock::advanceVirtual(ms);
        mScreen.logic();
    }

    WidgetTestScreen mScreen;
    ProbeWidget mWidget{0, 0, 20, 10, gcn::Color(255, 0, 0)};
};

}  // namespace

TEST_F(WidgetMotionTest, GlidesFrameByFrameAlongTheEasing) {
    mWidget.moveTo(100, 50, 500, false);
    EXPECT_EQ(where(mWidget), "0,0");  // nothing moves before the next update
    EXPECT_TRUE(mWidget.isMoving());
    for (Uint32 elapsed = 40; elapsed <= 480; elapsed += 40) {
        mScreen.frame();
        EXPECT_EQ(where(mWidget), std::to_string(eased(0, 100, elapsed, 500)) + "," +
                                      std::to_string(eased(0, 50, elapsed, 500)))
            << elapsed << " ms";
        EXPECT_TRUE(mWidget.isMoving()) << elapsed << " ms";
        // Drawn where it stands: its corner red, the pixel left of it the black top.
        EXPECT_TRUE(isColour(mScreen.mScreen, mWidget.getX(), mWidget.getY(), 0xFF0000));
        if (mWidget.getX() > 0) {
            EXPECT_TRUE(isColour(mScreen.mScreen, mWidget.getX() - 1, mWidget.getY(), 0));
        }
    }
    mScreen.frame();  // 520 ms: past the end
    EXPECT_EQ(where(mWidget), "100,50");
    EXPECT_FALSE(mWidget.isMoving());
    EXPECT_TRUE(mWidget.isVisible());
    EXPECT_EQ(mWidget.getWidth(), 20);
    EXPECT_EQ(mWidget.getHeight(), 10);
    EXPECT_TRUE(isColour(mScreen.mScreen, 119, 59, 0xFF0000));
    EXPECT_TRUE(isColour(mScreen.mScreen, 120, 59, 0));
}

TEST_F(WidgetMotionTest, HalfTimeAndTheStrictEnd) {
    mWidget.moveTo(100, 50, 500, false);
    step(250);
    EXPECT_EQ(where(mWidget), "56,28");
    step(250);  // exactly the duration: at the target, still running
    EXPECT_EQ(where(mWidget), "100,50");
    EXPECT_TRUE(mWidget.isMoving());
    step(1);
    EXPECT_EQ(where(mWidget), "100,50");
    EXPECT_FALSE(mWidget.isMoving());
    step(40);
    EXPECT_EQ(where(mWidget), "100,50");
}

TEST_F(WidgetMotionTest, MoveFromStartsThereAndEndsHome) {
    mWidget.setPosition(30, 40);
    mWidget.moveFrom(200, 100, 400, false);
    EXPECT_EQ(where(mWidget), "30,40");
    EXPECT_EQ(mWidget.moveStart().x, 200);
    EXPECT_EQ(mWidget.moveTarget().y, 40);
    step(0);  // the first update puts it at the far point
    EXPECT_EQ(where(mWidget), "200,100");
    step(40);
    EXPECT_EQ(where(mWidget), std::to_string(eased(200, 30, 40, 400)) + "," +
                                  std::to_string(eased(100, 40, 40, 400)));
    step(361);
    EXPECT_EQ(where(mWidget), "30,40");
    EXPECT_FALSE(mWidget.isMoving());
}

TEST_F(WidgetMotionTest, HidingOnArrivalDropsTheFocus) {
    FocusRecorder focus;
    mWidget.setFocusable(true);
    mWidget.addFocusListener(&focus);
    mWidget.requestFocus();
    ASSERT_TRUE(mWidget.isFocused());
    ProbeWidget other(0, 100, 10, 10, gcn::Color(0, 0, 255));
    mScreen.mTop.add(&other);

    mWidget.moveTo(10, 10, 100, true);
    other.moveTo(50, 100, 100, false);
    step(100);
    EXPECT_TRUE(mWidget.isVisible());
    EXPECT_TRUE(mWidget.isFocused());
    step(1);
    EXPECT_FALSE(mWidget.isVisible());
    EXPECT_FALSE(mWidget.isFocused());
    EXPECT_EQ(focus.mLog, (std::vector<std::string>{"gained", "lost"}));
    EXPECT_TRUE(mWidget.hideWhenDone());  // the flag stays
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(where(other), "50,100");
    mScreen.draw();
    EXPECT_TRUE(isColour(mScreen.mScreen, 10, 10, 0));  // hidden: not drawn
    EXPECT_TRUE(isColour(mScreen.mScreen, 50, 100, 0x0000FF));

    // Shown again, it stays shown: the flag only acts when a glide ends.
    mWidget.setVisible(true);
    step(40);
    EXPECT_TRUE(mWidget.isVisible());
}

TEST_F(WidgetMotionTest, ASecondGlideFinishesTheFirstAtItsTarget) {
    mWidget.moveTo(100, 0, 1000, false);
    step(200);
    ASSERT_GT(mWidget.getX(), 0);
    ASSERT_LT(mWidget.getX(), 100);
    mWidget.moveTo(0, 80, 400, false);
    EXPECT_EQ(where(mWidget), "100,0");  // snapped at once
    EXPECT_EQ(mWidget.moveStart().x, 100);
    EXPECT_EQ(mWidget.moveStart().y, 0);
    EXPECT_TRUE(mWidget.isVisible());
    step(40);
    EXPECT_EQ(where(mWidget),
              std::to_string(eased(100, 0, 40, 400)) + "," + std::to_string(eased(0, 80, 40, 400)));
    step(361);
    EXPECT_EQ(where(mWidget), "0,80");

    // A glide that hides, started over a running one, hides the widget at once.
    mWidget.moveTo(50, 50, 400, false);
    step(40);
    mWidget.moveFrom(0, 0, 400, true);
    EXPECT_EQ(where(mWidget), "50,50");
    EXPECT_FALSE(mWidget.isVisible());
    EXPECT_TRUE(mWidget.isMoving());
}

TEST_F(WidgetMotionTest, PlacingAWidgetCancelsItsGlide) {
    mWidget.moveTo(100, 50, 500, true);
    step(100);
    mWidget.setPosition(7, 8);
    EXPECT_FALSE(mWidget.isMoving());
    step(1000);
    EXPECT_EQ(where(mWidget), "7,8");
    EXPECT_TRUE(mWidget.isVisible());  // moveFinished did not run

    // Through the engine interface, as the script methods place widgets.
    ScriptWidgetBase* engine = ScriptWidgetBase::of(&mWidget);
    ASSERT_EQ(engine, &mWidget);
    engine->moveTo(100, 50, 500, false);
    step(100);
    engine->setPosition(1, 2);
    step(100);
    EXPECT_EQ(where(mWidget), "1,2");

    // Adding at a position, to another container or again to the same one.
    Container box;
    mScreen.mTop.add(&box);
    mWidget.moveTo(100, 50, 500, false);
    step(40);
    mScreen.mTop.remove(&mWidget);
    box.add(&mWidget, 10, 20);
    step(100);
    EXPECT_EQ(where(mWidget), "10,20");
    mWidget.moveTo(100, 50, 500, false);
    step(40);
    box.add(&mWidget, 30, 40);
    step(100);
    EXPECT_EQ(where(mWidget), "30,40");
    EXPECT_EQ(box.childCount(), 1u);
}

TEST_F(WidgetMotionTest, SizeAndStopDuringAGlide) {
    mWidget.moveTo(100, 50, 500, false);
    step(40);
    mWidget.setSize(99, 99);  // the next update restores the start's size
    EXPECT_TRUE(mWidget.isMoving());
    step(40);
    EXPECT_EQ(mWidget.getWidth(), 20);
    EXPECT_EQ(mWidget.getHeight(), 10);
    const std::string stopped = where(mWidget);
    mWidget.moveStop();
    EXPECT_FALSE(mWidget.isMoving());
    EXPECT_EQ(where(mWidget), stopped);  // where the last update put it, not the target
    step(1000);
    EXPECT_EQ(where(mWidget), stopped);
    EXPECT_TRUE(mWidget.isVisible());
}

TEST_F(WidgetMotionTest, ZeroAndNegativeDurations) {
    struct Case {
        int duration;
    };
    for (const Case c : {Case{0}, Case{-5}, Case{-2147483647}}) {
        mWidget.setPosition(0, 0);
        mWidget.moveTo(60, 70, c.duration, true);
        EXPECT_EQ(mWidget.moveDuration(), 0u) << c.duration;
        step(0);  // no time has passed: at the target, not yet finished
        EXPECT_EQ(where(mWidget), "60,70") << c.duration;
        EXPECT_TRUE(mWidget.isMoving()) << c.duration;
        EXPECT_TRUE(mWidget.isVisible()) << c.duration;
        step(1);
        EXPECT_FALSE(mWidget.isMoving()) << c.duration;
        EXPECT_FALSE(mWidget.isVisible()) << c.duration;
        mWidget.setVisible(true);
    }
}

TEST_F(WidgetMotionTest, OnlyWidgetsInTheTreeAdvance) {
    mScreen.mTop.remove(&mWidget);
    mWidget.moveTo(100, 50, 500, false);
    step(40);
    step(40);
    EXPECT_EQ(where(mWidget), "0,0");
    mScreen.mTop.add(&mWidget);
    step(40);  // resumes with the time already gone
    EXPECT_EQ(where(mWidget), std::to_string(eased(0, 100, 120, 500)) + "," +
                                  std::to_string(eased(0, 50, 120, 500)));

    // Long overdue: one update lands on the target.
    mScreen.mTop.remove(&mWidget);
    mWidget.moveTo(-30000, 30000, 100, false);
    step(4000000000u);
    mScreen.mTop.add(&mWidget);
    step(0);
    EXPECT_EQ(where(mWidget), "-30000,30000");
    EXPECT_FALSE(mWidget.isMoving());
}

TEST_F(WidgetMotionTest, ContainersGlideFirstThenTheirChildren) {
    Container box;
    box.setDimension(gcn::Rectangle(0, 0, 200, 200));
    mScreen.mTop.remove(&mWidget);
    box.add(&mWidget);
    mScreen.mTop.add(&box);
    box.moveTo(20, 30, 200, false);
    mWidget.moveTo(10, 10, 200, false);
    step(201);
    EXPECT_EQ(where(box), "20,30");
    EXPECT_EQ(where(mWidget), "10,10");
    int x = 0;
    int y = 0;
    mWidget.getAbsolutePosition(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    mScreen.draw();
    EXPECT_TRUE(isColour(mScreen.mScreen, 30, 40, 0xFF0000));
    EXPECT_TRUE(isColour(mScreen.mScreen, 29, 40, 0));
}
