// The common operations every script widget offers beside motion: key injection, listener
// lists with script-held listener addresses, colours, visibility through ancestors, focus.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ProbeWidget.h"
#include "WidgetTestScreen.h"
#include "widgets/Container.h"
#include "widgets/SpriteContain.h"
#include "widgets/Window.h"

namespace {

using Log = std::vector<std::string>;

// A key listener that records "<name> P<key>" and "<name> R<key>" (" stranger" added when the
// source is not the expected one, if one is set) and may run a hook after recording a press.
class KeyRecorder : public gcn::KeyListener {
  public:
    KeyRecorder(const char* name, Log& log) : mName(name), mLog(log) {}
    void keyPressed(gcn::KeyEvent& event) override {
        mLog.push_back(mName + " P" + std::to_string(event.getKey().getValue()) +
                       (mExpectedSource == nullptr || event.getSource() == mExpectedSource
                            ? ""
                            : " stranger"));
        if (mOnPress) {
            const std::function<void()> hook = mOnPress;
            hook();
        }
    }
    void keyReleased(gcn::KeyEvent& event) override {
        mLog.push_back(mName + " R" + std::to_string(event.getKey().getValue()));
    }

    std::string mName;
    Log& mLog;
    gcn::Widget* mExpectedSource = nullptr;
    std::function<void()> mOnPress;
};

// A listener of every kind, as the application frame is: scripts hold the address of each
// listener base.
class AllListeners : public gcn::ActionListener,
                     public gcn::KeyListener,
                     public gcn::MouseListener,
                     public gcn::FocusListener {
  public:
    void action(const gcn::ActionEvent&) override {}
    void keyPressed(gcn::KeyEvent&) override { ++mKeys; }
    int mKeys = 0;
};

class WidgetSurfaceTest : public ::testing::Test {
  protected:
    void SetUp() override { mScreen.mTop.add(&mWidget); }

    WidgetTestScreen mScreen;
    ProbeWidget mWidget{0, 0, 20, 10, gcn::Color(255, 0, 0)};
    Log mLog;
};

}  // namespace

TEST_F(WidgetSurfaceTest, KeyEventsReachTheOwnListenersInListOrder) {
    KeyRecorder a("a", mLog);
    KeyRecorder b("b", mLog);
    a.mExpectedSource = &mWidget;
    b.mExpectedSource = &mWidget;
    ScriptWidgetBase& engine = mWidget;
    engine.addKeyListener(static_cast<void*>(static_cast<gcn::KeyListener*>(&a)));
    engine.addKeyListener(static_cast<void*>(static_cast<gcn::KeyListener*>(&b)));
    engine.addKeyListener(static_cast<void*>(static_cast<gcn::KeyListener*>(&a)));
    engine.sendKeyEvent(65);
    EXPECT_EQ(mLog, (Log{"a P65", "a R65", "b P65", "b R65", "a P65", "a R65"}));

    // Removing takes every occurrence.
    mLog.clear();
    engine.removeKeyListener(static_cast<gcn::KeyListener*>(&a));
    engine.sendKeyEvent(-3);
    EXPECT_EQ(mLog, (Log{"b P-3", "b R-3"}));
}

TEST_F(WidgetSurfaceTest, HiddenOrDisabledWidgetsGetNoKeys) {
    KeyRecorder a("a", mLog);
    Container box;
    mScreen.mTop.remove(&mWidget);
    box.add(&mWidget);
    mScreen.mTop.add(&box);
    mWidget.addKeyListener(&a);

    mWidget.setVisible(false);
    mWidget.sendKeyEvent(1);
    mWidget.setVisible(true);
    mWidget.setEnabled(false);
    mWidget.sendKeyEvent(2);
    mWidget.setEnabled(true);
    box.setVisible(false);
    EXPECT_FALSE(mWidget.isVisible());  // hidden through its parent
    mWidget.sendKeyEvent(3);
    box.setVisible(true);
    EXPECT_TRUE(mWidget.isVisible());
    mWidget.sendKeyEvent(4);
    EXPECT_EQ(mLog, (Log{"a P4", "a R4"}));

    // Not in a tree, and no focus is involved.
    mScreen.mTop.remove(&box);
    mWidget.sendKeyEvent(5);
    EXPECT_EQ(mLog.back(), "a R5");
}

TEST_F(WidgetSurfaceTest, ListenersMayChangeTheListOrDestroyTheWidget) {
    KeyRecorder a("a", mLog);
    KeyRecorder b("b", mLog);
    mWidget.addKeyListener(&a);
    mWidget.addKeyListener(&b);
    // a removes itself and b: the copy still delivers to both this time.
    a.mOnPress = [&] {
        mWidget.removeKeyListener(&a);
        mWidget.removeKeyListener(&b);
    };
    mWidget.sendKeyEvent(7);
    EXPECT_EQ(mLog, (Log{"a P7", "a R7", "b P7", "b R7"}));
    mLog.clear();
    mWidget.sendKeyEvent(8);
    EXPECT_TRUE(mLog.empty());

    // A listener that destroys the widget ends the delivery.
    auto* doomed = new ProbeWidget(0, 0, 5, 5, gcn::Color(0, 255, 0));
    mScreen.mTop.add(doomed);
    KeyRecorder c("c", mLog);
    KeyRecorder d("d", mLog);
    c.mOnPress = [&] { delete doomed; };
    doomed->addKeyListener(&c);
    doomed->addKeyListener(&d);
    doomed->sendKeyEvent(9);
    EXPECT_EQ(mLog, (Log{"c P9"}));
    EXPECT_EQ(mScreen.mTop.childCount(), 1u);
}

TEST_F(WidgetSurfaceTest, ListenerAddressesAsScriptsHoldThem) {
    AllListeners frame;
    ScriptWidgetBase& engine = mWidget;
    void* key = static_cast<gcn::KeyListener*>(&frame);
    void* mouse = static_cast<gcn::MouseListener*>(&frame);
    void* focus = static_cast<gcn::FocusListener*>(&frame);
    void* action = static_cast<gcn::ActionListener*>(&frame);
    ASSERT_NE(key, mouse);  // distinct bases: the address is used unchanged
    engine.addKeyListener(key);
    engine.addMouseListener(mouse);
    engine.addMouseListener(mouse);
    engine.addFocusListener(focus);
    engine.addFocusListener(focus);
    engine.addActionListener(action);
    EXPECT_EQ(mWidget._getMouseListeners().size(), 2u);
    EXPECT_EQ(mWidget._getMouseListeners().front(), static_cast<gcn::MouseListener*>(&frame));
    EXPECT_EQ(mWidget._getFocusListeners().size(), 2u);
    engine.removeFocusListener(focus);
    EXPECT_TRUE(mWidget._getFocusListeners().empty());
    // Null addresses (no frame) are not added.
    engine.addKeyListener(nullptr);
    engine.addActionListener(nullptr);
    engine.addMouseListener(nullptr);
    engine.addFocusListener(nullptr);
    EXPECT_EQ(mWidget._getKeyListeners().size(), 1u);
    EXPECT_EQ(mWidget._getMouseListeners().size(), 2u);
    EXPECT_TRUE(mWidget._getFocusListeners().empty());
    engine.sendKeyEvent(1);
    EXPECT_EQ(frame.mKeys, 1);
    engine.removeKeyListener(key);
    engine.sendKeyEvent(1);
    EXPECT_EQ(frame.mKeys, 1);
}

TEST_F(WidgetSurfaceTest, ColoursTakeAlphaOnlyWhenGiven) {
    ScriptWidgetBase& engine = mWidget;
    engine.setBaseColor(10, 20, 30);
    EXPECT_EQ(mWidget.getBaseColor(), gcn::Color(10, 20, 30, 255));
    EXPECT_EQ(mWidget.getBaseColor().a, 255);
    engine.setBaseColor(10, 20, 30, 40);
    EXPECT_EQ(mWidget.getBaseColor().a, 40);
    engine.setBackgroundColor(1, 2, 3);
    EXPECT_EQ(mWidget.getBackgroundColor().a, 255);
    EXPECT_EQ(mWidget.getBackgroundColor().b, 3);
    engine.setForegroundColor(4, 5, 6, 7);
    EXPECT_EQ(mWidget.getForegroundColor().r, 4);
    EXPECT_EQ(mWidget.getForegroundColor().a, 7);
}

TEST_F(WidgetSurfaceTest, FocusOutsideAndInsideTheTree) {
    ProbeWidget loose(0, 0, 5, 5, gcn::Color(0, 0, 0));
    loose.setFocusable(true);
    EXPECT_FALSE(loose.isFocused());
    for (auto request : {&gcn::Widget::requestFocus, &gcn::Widget::requestModalFocus,
                         &gcn::Widget::requestModalMouseInputFocus}) {
        try {
            (loose.*request)();
            ADD_FAILURE() << "no exception";
        } catch (const gcn::Exception& e) {
            EXPECT_EQ(e.getMessage(), "No focushandler set (did you add the widget to the gui?).");
        }
    }

    mWidget.requestFocus();  // not focusable: nothing
    EXPECT_FALSE(mWidget.isFocused());
    mWidget.setFocusable(true);
    mWidget.requestFocus();
    EXPECT_TRUE(mWidget.isFocused());
    mWidget.setFocusable(false);  // drops the focus first
    EXPECT_FALSE(mWidget.isFocused());
}

// Scripts reach every widget class through one ScriptLink and one ScriptWidgetBase.
static_assert(std::is_convertible_v<Container*, ScriptLink*>);
static_assert(std::is_convertible_v<SpriteContain*, ScriptLink*>);
static_assert(std::is_convertible_v<Window*, ScriptLink*>);
static_assert(std::is_convertible_v<Window*, ScriptWidgetBase*>);
static_assert(std::is_convertible_v<ProbeWidget*, ScriptWidgetBase*>);
