// Radio buttons: groups, the looks (restarted on every update), two actions per tap, the focus
// overlay, keys, and group entries that end with their buttons.
#include <gtest/gtest.h>

#include <guichan/key.hpp>
#include <guichan/keyevent.hpp>

#include <memory>

#include "ButtonTestSupport.h"
#include "sprites/SpriteInstance.h"
#include "widgets/RadioButton.h"

namespace {

// Each test must leave gRadioGroups empty, so every grouped button is taken out with setGroup("")
// or by being destroyed before the test ends.
class RadioButtonTest : public ::testing::Test {
  protected:
    void TearDown() override { EXPECT_TRUE(gRadioGroups.empty()); }

    ButtonTestScreen mScreen;
    ActionLog mLog;
};

}  // namespace

TEST_F(RadioButtonTest, NewButtonIsUncheckedAndFocusable) {
    RadioButton radio(&mScreen.mManager, "button");
    EXPECT_FALSE(radio.isSelected());
    EXPECT_TRUE(radio.isFocusable());
    EXPECT_EQ(radio.getWidth(), 40);
    EXPECT_EQ(radio.buttonState(), SpriteButton::kUnpressState);
    EXPECT_STREQ(radio.sprite()->frameName(), "unchecked");
    // Built without a manager or sprite, the button has no state at all: kNoState, not
    // kUnpressState.
    RadioButton plain;
    EXPECT_FALSE(plain.isSelected());
    EXPECT_EQ(plain.buttonState(), SpriteButton::kNoState);
}

TEST_F(RadioButtonTest, SelectingOneOfAGroupDeselectsTheOthers) {
    RadioButton a(&mScreen.mManager, "button");
    RadioButton b(&mScreen.mManager, "radio");
    RadioButton c(&mScreen.mManager, "button");
    RadioButton loner(&mScreen.mManager, "button");
    mScreen.mTop.add(&a, 0, 0);
    mScreen.mTop.add(&b, 0, 30);
    mScreen.mTop.add(&c, 0, 60);
    mScreen.mTop.add(&loner, 0, 90);
    for (RadioButton* radio : {&a, &b, &c}) {
        radio->setGroup("g");
    }
    // count gives one entry per member: three under "g", none for loner.
    EXPECT_EQ(gRadioGroups.count("g"), 3u);

    a.setSelected(true);
    loner.setSelected(true);  // no group: independent
    mScreen.frame();
    EXPECT_TRUE(mScreen.colourAt(5, 5, kCheckedLook));
    // The loner, at y 90, keeps its own selection beside a's.
    EXPECT_TRUE(mScreen.colourAt(5, 95, kCheckedLook));

    b.requestFocus();  // "radio" has no focus action: shows its selection
    c.setSelected(true);
    mScreen.frame();
    EXPECT_FALSE(a.isSelected());
    EXPECT_FALSE(b.isSelected());
    EXPECT_TRUE(c.isSelected());
    EXPECT_TRUE(loner.isSelected());
    EXPECT_TRUE(mScreen.colourAt(5, 5, kUncheckedLook));
    // b has focus, but its sprite has no focus action, so it shows the plain unchecked look.
    EXPECT_TRUE(mScreen.colourAt(5, 35, kUncheckedLook));
    EXPECT_TRUE(mScreen.colourAt(5, 65, kCheckedLook));

    a.requestFocus();  // "button" has a focus action: shows it while focused
    b.setSelected(true);
    mScreen.frame();
    // The focus look wins over selection: a is unselected yet drawn in kFocusLook, while b,
    // selected without focus, shows kCheckedLook.
    EXPECT_TRUE(mScreen.colourAt(5, 5, kFocusLook));
    EXPECT_TRUE(mScreen.colourAt(5, 35, kCheckedLook));
    EXPECT_TRUE(mScreen.colourAt(5, 65, kUncheckedLook));

    // Leaving the group keeps the selection; selecting in the group no longer touches it.
    b.setGroup("other");
    c.setSelected(true);
    EXPECT_TRUE(b.isSelected());
    // b's entry has moved to "other", leaving a and c under "g".
    EXPECT_EQ(gRadioGroups.count("g"), 2u);
    b.setGroup("");
    // An empty name joins no group; "other" had only b, so no entry remains under it.
    EXPECT_EQ(gRadioGroups.count("other"), 0u);
    // Joining the same group twice leaves one entry.
    c.setGroup("g");
    EXPECT_EQ(gRadioGroups.count("g"), 2u);
    // Ungrouped so TearDown finds gRadioGroups empty.
    for (RadioButton* radio : {&a, &c}) {
        radio->setGroup("");
    }
}

// "blink" is given focus so its focus action runs; the test checks that an update restarts it even
// when the state has not changed.
TEST_F(RadioButtonTest, UpdatesRestartTheAction) {
    RadioButton radio(&mScreen.mManager, "blink");
    mScreen.mTop.add(&radio, 0, 0);
    radio.requestFocus();
    EXPECT_EQ(radio.buttonState(), SpriteButton::kFocusState);
    const Uint32 first = radio.sprite()->cycleStart();
    mScreen.frame();
    mScreen.frame();
    // The state is still kFocusState, yet the update restarts the action: its cycle start moves to
    // the later clock time and its frame returns to 0.
    radio.updateButtonState();
    EXPECT_GT(radio.sprite()->cycleStart(), first);
    EXPECT_EQ(radio.sprite()->currentFrame(), 0);
}

TEST_F(RadioButtonTest, TapSelectsAndFiresTwice) {
    RadioButton radio(&mScreen.mManager, "radio");
    mScreen.mTop.add(&radio, 10, 10);
    radio.setGroup("g");
    radio.setActionEventId("r");
    radio.gcn::Widget::addActionListener(&mLog);
    // (20, 15) lies inside the button placed at (10, 10); the tap both selects it and logs two
    // action events.
    mScreen.tap(20, 15);
    EXPECT_TRUE(radio.isSelected());
    EXPECT_EQ(mLog.mIds.size(), 2u);
    EXPECT_TRUE(mScreen.colourAt(20, 15, kCheckedLook));

    // A key press selects and fires once; its release fires nothing.
    radio.setSelected(false);
    // The events are passed to the button directly.
    gcn::KeyEvent press(&radio, false, false, false, false, gcn::KeyEvent::PRESSED, false,
                        gcn::Key(gcn::Key::ENTER));
    gcn::KeyEvent release(&radio, false, false, false, false, gcn::KeyEvent::RELEASED, false,
                          gcn::Key(gcn::Key::ENTER));
    radio.keyPressed(press);
    radio.keyReleased(release);
    EXPECT_TRUE(press.isConsumed());
    EXPECT_TRUE(radio.isSelected());
    // Three in all: the two from the tap plus one from the press.
    EXPECT_EQ(mLog.mIds.size(), 3u);
    radio.setGroup("");
}

TEST_F(RadioButtonTest, FocusOverlay) {
    RadioButton radio(&mScreen.mManager, "radio");
    mScreen.mTop.add(&radio, 10, 10);
    radio.setFocusSprite(&mScreen.mManager, "ring");
    radio.setFocusSprite(nullptr, "ring");  // keeps it
    ASSERT_NE(radio.focusHolder().sprite(), nullptr);
    mScreen.frame();
    EXPECT_TRUE(mScreen.colourAt(12, 12, kUncheckedLook));
    radio.requestFocus();
    mScreen.frame();
    // The ring covers the button from (12, 12) to (19, 19); at (20, 20) the unchecked button shows
    // again.
    EXPECT_TRUE(mScreen.colourAt(12, 12, kRingLook));
    EXPECT_TRUE(mScreen.colourAt(19, 19, kRingLook));
    EXPECT_TRUE(mScreen.colourAt(20, 20, kUncheckedLook));
}

TEST_F(RadioButtonTest, DestroyedButtonLeavesItsGroup) {
    RadioButton kept(&mScreen.mManager, "button");
    kept.setGroup("g");
    {
        // Destroyed at the end of this block while selected and grouped.
        auto gone = std::make_unique<RadioButton>(&mScreen.mManager, "button");
        gone->setGroup("g");
        gone->setSelected(true);
        EXPECT_EQ(gRadioGroups.count("g"), 2u);
    }
    // The destruction removed its entry from "g".
    EXPECT_EQ(gRadioGroups.count("g"), 1u);
    kept.setSelected(true);  // walks the group: only the living button
    EXPECT_TRUE(kept.isSelected());
    kept.setGroup("");
}
