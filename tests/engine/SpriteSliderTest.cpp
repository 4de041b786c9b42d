// The sprite slider: bar and thumb geometry along the scale, value clamping, the library's
// input with the callback after key presses and on release, the thumb's focus actions, and
// scales, names and sizes that could divide by zero or overflow.
#include <gtest/gtest.h>

#include <guichan/actionlistener.hpp>
#include <guichan/key.hpp>
#include <guichan/keyevent.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "ValueTextTestSprites.h"
#include "WidgetTestScreen.h"
#include "sprites/SpriteInstance.h"
#include "sprites/SpriteManager.h"
#include "widgets/SpriteSlider.h"

namespace {

struct Call {
    std::string name;
    int32_t value;
};
std::vector<Call> gCalls;

// The action a sprite shows (a one-frame action is shown as a still frame).
std::string shown(const SpriteHolder& holder) {
    const SpriteInstance* sprite = holder.sprite();
    return sprite->mode() == SpriteInstance::kFrame ? sprite->frameName() : sprite->actionName();
}

void recordCall(const char* name, int32_t value) {
    gCalls.push_back(Call{name, value});
}

// The slider at (20, 100), 100 x 20, scale 0 to 10, bar "track" and thumb "knob" (20 wide).
class SpriteSliderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gCalls.clear();
        SpriteSlider::setCallbackHook(recordCall);
        ASSERT_TRUE(loadValueTextSprites(mDir, mManager));
        mSlider = new SpriteSlider(&mManager, "track", "knob");
        mSlider->setDimension(gcn::Rectangle(20, 100, 100, 20));
        mSlider->setScaleInt(0, 10);
        mScreen.mTop.add(mSlider);
    }
    void TearDown() override {
        delete mSlider;
        SpriteSlider::setCallbackHook(nullptr);
    }

    // The first screen column of row y (from x0 on) that shows colour, or -1000.
    int firstColumn(int y, Uint32 rgb, int x0 = 0) {
        for (int x = x0; x < WidgetTestScreen::kWidth; ++x) {
            if (isColour(mScreen.mScreen, x, y, rgb)) {
                return x;
            }
        }
        return -1000;
    }

    TempAppDir mDir;
    WidgetTestScreen mScreen;
    SpriteManager mManager;
    SpriteSlider* mSlider = nullptr;
};

}  // namespace

TEST_F(SpriteSliderTest, ConstructionWithSprites) {
    EXPECT_EQ(mSlider->getMarkerLength(), 0);
    EXPECT_EQ(mSlider->getFrameSize(), 0u);
    EXPECT_TRUE(mSlider->isFocusable());
    EXPECT_EQ(shown(mSlider->bar()), "pic");
    EXPECT_EQ(shown(mSlider->thumb()), "unpress");
    EXPECT_STREQ(mSlider->callbackName(), "");

    SpriteSlider plain;
    EXPECT_EQ(plain.getMarkerLength(), 10);
    EXPECT_EQ(plain.getFrameSize(), 1u);
    EXPECT_EQ(plain.getScaleStart(), 0.0);
    EXPECT_EQ(plain.getScaleEnd(), 1.0);
    EXPECT_EQ(plain.getValue(), 0.0);
    EXPECT_DOUBLE_EQ(plain.getStepLength(), 0.1);
    EXPECT_EQ(plain.thumb().sprite(), nullptr);
}

TEST_F(SpriteSliderTest, ThumbAlongTheScale) {
    struct Case {
        int value;
        int left;
    } cases[] = {{0, -1}, {5, 39}, {10, 79}, {1, 7}};
    for (const Case& c : cases) {
        mSlider->setValueInt(c.value);
        EXPECT_EQ(mSlider->thumbX(), c.left) << "value " << c.value;
        mScreen.draw();
        // The bar: rows 105 to 114; the thumb: rows 100 to 119, from its left edge on (cut
        // at the slider's left edge).
        EXPECT_EQ(firstColumn(100, kSpriteGreen), std::max(20, 20 + c.left)) << c.value;
        EXPECT_TRUE(isColour(mScreen.mScreen, 20 + c.left + 19, 119, kSpriteGreen));
        EXPECT_FALSE(isColour(mScreen.mScreen, 20 + c.left + 20, 100, kSpriteGreen));
        EXPECT_EQ(firstColumn(105, kSpriteBlue), c.left == -1 ? 39 : 20);
    }
}

TEST_F(SpriteSliderTest, ValueIsClampedToTheScale) {
    mSlider->setValueInt(15);
    EXPECT_EQ(mSlider->getValue(), 10.0);
    mSlider->setValueInt(-3);
    EXPECT_EQ(mSlider->getValue(), 0.0);
    mSlider->setValueInt(7);
    mSlider->setScaleInt(0, 5);  // the value stays
    EXPECT_EQ(mSlider->getValue(), 7.0);
}

TEST_F(SpriteSliderTest, TapMovesTheValueAndReleaseCallsBack) {
    std::string name(300, 'f');
    mSlider->setCallback(name.data(), name.size());
    EXPECT_EQ(std::strlen(mSlider->callbackName()), 255u);
    mSlider->setCallback("onSlide", 7);
    mSlider->setCallback(nullptr, 0);
    EXPECT_STREQ(mSlider->callbackName(), "onSlide");

    // q = 37 / 100 of the scale 0 to 10: 3.7, reported as 3.
    mScreen.tap(20 + 37, 110);
    EXPECT_DOUBLE_EQ(mSlider->getValue(), 3.7);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].name, "onSlide");
    EXPECT_EQ(gCalls[0].value, 3);
    EXPECT_TRUE(mSlider->isFocused());
}

TEST_F(SpriteSliderTest, KeyPressesCallBackWhicheverKey) {
    mSlider->setCallback("onKey", 5);
    mSlider->setStepLength(2);
    mSlider->setValueInt(5);
    int actions = 0;
    struct Count : gcn::ActionListener {
        int* n;
        void action(const gcn::ActionEvent&) override { ++*n; }
    } count;
    count.n = &actions;
    mSlider->addActionListener(&count);
    const int keys[] = {gcn::Key::RIGHT, gcn::Key::RIGHT, gcn::Key::RIGHT, 'a', gcn::Key::LEFT};
    for (int key : keys) {
        gcn::KeyEvent event(mSlider, false, false, false, false, gcn::KeyEvent::PRESSED, false,
                            gcn::Key(key));
        mSlider->keyPressed(event);
    }
    mSlider->removeActionListener(&count);
    ASSERT_EQ(gCalls.size(), 5u);
    EXPECT_EQ(gCalls[0].value, 7);
    EXPECT_EQ(gCalls[1].value, 9);
    EXPECT_EQ(gCalls[2].value, 10);
    EXPECT_EQ(gCalls[3].value, 10);
    EXPECT_EQ(gCalls[4].value, 8);
    EXPECT_EQ(actions, 4);

    // Without a name nothing is called.
    gCalls.clear();
    SpriteSlider plain;
    gcn::KeyEvent event(&plain, false, false, false, false, gcn::KeyEvent::PRESSED, false,
                        gcn::Key(gcn::Key::RIGHT));
    plain.keyPressed(event);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(SpriteSliderTest, FocusPlaysTheThumbActions) {
    mSlider->requestFocus();
    EXPECT_EQ(shown(mSlider->thumb()), "focus");
    mScreen.draw();
    EXPECT_EQ(firstColumn(100, kSpriteYellow), 20);
    SpriteSlider other(&mManager, "track", "knob");
    mScreen.mTop.add(&other);
    other.requestFocus();
    EXPECT_EQ(shown(mSlider->thumb()), "unpress");
    mScreen.mTop.remove(&other);
}

TEST_F(SpriteSliderTest, DegenerateScalesAndSizes) {
    mSlider->setCallback("cb", 2);
    // An empty scale: every value is its start.
    mSlider->setScaleInt(4, 4);
    mSlider->setValueInt(9);
    EXPECT_EQ(mSlider->getValue(), 4.0);
    EXPECT_EQ(mSlider->thumbX(), -1);
    mScreen.draw();
    mScreen.tap(20 + 50, 110);
    EXPECT_EQ(mSlider->getValue(), 4.0);

    // A backwards scale keeps the value between its ends.
    mSlider->setScaleInt(10, 0);
    for (int v : {-5, 3, 15}) {
        mSlider->setValueInt(v);
        EXPECT_GE(mSlider->getValue(), 0.0);
        EXPECT_LE(mSlider->getValue(), 10.0);
        mScreen.draw();
    }
    mScreen.tap(20 + 50, 110);

    // A slider no wider than its marker, and one without sprites.
    mSlider->setScaleInt(0, 10);
    mSlider->setWidth(0);
    mScreen.tap(20, 110);
    EXPECT_EQ(mSlider->getValue(), 0.0);
    for (const Call& call : gCalls) {
        EXPECT_EQ(call.name, "cb");
    }
    SpriteSlider plain;
    plain.setDimension(gcn::Rectangle(0, 200, 10, 10));
    plain.setScaleInt(INT32_MIN, INT32_MAX);
    plain.setValueInt(INT32_MAX);
    mScreen.mTop.add(&plain);
    mScreen.draw();
    mScreen.mTop.remove(&plain);
}
