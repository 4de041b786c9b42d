// The script container: transparent until opaque, drawing order and its changes, the child
// list's failures, children that outlive their container or die inside it, and children that
// change the tree from inside their own logic; deep trees; the library's list of living widgets
// and the GUI's tear-down.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "ProbeWidget.h"
#include "SdlTestSupport.h"
#include "WidgetTestScreen.h"
#include "widgets/Container.h"
#include "widgets/ScreenGui.h"

namespace {

// Runs the action and returns the message of a gcn::Exception it throws, or an empty string when
// it returns normally. Other exception types pass through to the caller.
std::string failure(const std::function<void()>& action) {
    try {
        action();
    } catch (const gcn::Exception& e) {
        return e.getMessage();
    }
    return "";
}

class ContainerTest : public ::testing::Test {
  protected:
    // True when the test screen's surface holds rgb at (x, y). The tests expect 0, black, wherever
    // nothing was drawn.
    bool colourAt(int x, int y, Uint32 rgb) { return isColour(mScreen.mScreen, x, y, rgb); }

    WidgetTestScreen mScreen;
};

}  // namespace

TEST_F(ContainerTest, TransparentUntilOpaque) {
    Container box;
    // The box covers x 10 to 59 and y 10 to 49, so (60, 49), (59, 50) and (9, 10) below are the
    // first pixels just outside it.
    box.setDimension(gcn::Rectangle(10, 10, 50, 40));
    mScreen.mTop.add(&box);
    EXPECT_FALSE(box.isOpaque());
    EXPECT_EQ(box.getFrameSize(), 0u);
    mScreen.draw();
    EXPECT_TRUE(colourAt(10, 10, 0));
    EXPECT_TRUE(colourAt(59, 49, 0));

    box.setOpaque(true);  // the library's default base colour
    mScreen.draw();
    EXPECT_TRUE(colourAt(10, 10, 0x808090));
    EXPECT_TRUE(colourAt(59, 49, 0x808090));
    EXPECT_TRUE(colourAt(60, 49, 0));
    EXPECT_TRUE(colourAt(59, 50, 0));
    EXPECT_TRUE(colourAt(9, 10, 0));

    box.setBaseColor(0, 0, 255);
    mScreen.draw();
    EXPECT_TRUE(colourAt(30, 30, kBlue));

    // A translucent base colour blends over what lies below.
    box.setBaseColor(255, 0, 0, 128);
    mScreen.draw();
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(pixelAt(mScreen.mScreen, 30, 30), mScreen.mScreen->format, &r, &g, &b);
    // Half-alpha red over black gives a red channel near 255 * 128 / 255 = 128, allowed 8 either
    // way for rounding, with green and blue still 0.
    EXPECT_NEAR(r, 128, 8);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
}

TEST_F(ContainerTest, DrawingOrderFollowsTheChildList) {
    Container box;
    box.setDimension(gcn::Rectangle(0, 0, 100, 100));
    mScreen.mTop.add(&box);
    // The probes overlap diagonally: w1 covers 0 to 29, w2 covers 10 to 39 and w3 covers 20 to 49
    // on both axes. So (25, 25) lies in all three and shows whichever is drawn last, while (15,
    // 15) lies only in w1 and w2.
    ProbeWidget w1(0, 0, 30, 30, gcn::Color(255, 0, 0));
    ProbeWidget w2(10, 10, 30, 30, gcn::Color(0, 255, 0));
    ProbeWidget w3(20, 20, 30, 30, gcn::Color(0, 0, 255));
    box.add(&w1);
    box.add(&w2);
    box.add(&w3);
    mScreen.draw();
    EXPECT_TRUE(colourAt(25, 25, kBlue));
    EXPECT_TRUE(colourAt(15, 15, kGreen));

    // With w3 drawn first, (25, 25) shows w2, the last of the others to cover it, and (45, 45)
    // lies in w3 alone.
    box.moveToBottom(&w3);  // w3 first, then w1 and w2 over it
    EXPECT_EQ(box.children(), (std::list<gcn::Widget*>{&w3, &w1, &w2}));
    mScreen.draw();
    EXPECT_TRUE(colourAt(25, 25, kGreen));
    EXPECT_TRUE(colourAt(45, 45, kBlue));

    // (35, 35) lies in w2 and w3 but not in w1, and w2 now comes after w3.
    box.moveToTop(&w1);  // w1 last
    EXPECT_EQ(box.children(), (std::list<gcn::Widget*>{&w3, &w2, &w1}));
    mScreen.draw();
    EXPECT_TRUE(colourAt(25, 25, kRed));
    EXPECT_TRUE(colourAt(35, 35, kGreen));

    // Adding a child again moves it to the top; it stays a child once.
    box.add(&w3);
    // The list still holds three entries, with w3 taken from the front and appended at the back.
    EXPECT_EQ(box.children(), (std::list<gcn::Widget*>{&w2, &w1, &w3}));
    mScreen.draw();
    EXPECT_TRUE(colourAt(25, 25, kBlue));

    // Hidden children are skipped.
    w3.setVisible(false);
    mScreen.draw();
    EXPECT_TRUE(colourAt(25, 25, kRed));
    // (45, 45) lay only in w3, so it falls back to black.
    EXPECT_TRUE(colourAt(45, 45, 0));
}

TEST_F(ContainerTest, ChildListFailuresLeaveTheListAlone) {
    Container box;
    Container inner;
    ProbeWidget w1(0, 0, 5, 5, gcn::Color(255, 0, 0));
    ProbeWidget stranger(0, 0, 5, 5, gcn::Color(255, 0, 0));
    box.add(&w1);
    box.add(&inner);
    // The same message is expected for moving or removing any widget that is not in the list.
    const std::string missing = "There is no such widget in this container.";

    EXPECT_EQ(failure([&] { box.moveToTop(&stranger); }), missing);
    EXPECT_EQ(failure([&] { box.moveToBottom(&stranger); }), missing);
    // Removing a child clears its parent, so a second removal finds nothing and throws.
    box.remove(&w1);
    EXPECT_EQ(w1.getParent(), nullptr);
    EXPECT_EQ(failure([&] { box.remove(&w1); }), missing);
    EXPECT_EQ(box.children(), (std::list<gcn::Widget*>{&inner}));

    // A container never goes inside itself.
    const std::string loop = "A container cannot be added to itself or to one of its own children.";
    // The check reaches past direct children: deeper is two levels below box, and the positioned
    // add overload is refused in the same way.
    EXPECT_EQ(failure([&] { box.add(&box); }), loop);
    EXPECT_EQ(failure([&] { inner.add(&box); }), loop);
    EXPECT_EQ(failure([&] { inner.add(&box, 1, 2); }), loop);
    Container deeper;
    inner.add(&deeper);
    EXPECT_EQ(failure([&] { deeper.add(&box); }), loop);
    EXPECT_EQ(failure([&] { box.add(nullptr); }), "A container cannot add a null widget.");
    EXPECT_EQ(box.children(), (std::list<gcn::Widget*>{&inner}));
    EXPECT_TRUE(inner.children() == std::list<gcn::Widget*>{&deeper});
    // The refused adds left no mark: box got no parent, and the positioned add did not move it to
    // x 1.
    EXPECT_EQ(box.getParent(), nullptr);
    EXPECT_EQ(box.getX(), 0);
}

TEST_F(ContainerTest, ChildrenOutliveTheirContainer) {
    auto* box = new Container();
    mScreen.mTop.add(box);
    ProbeWidget child(0, 0, 5, 5, gcn::Color(255, 0, 0));
    child.setFocusable(true);
    box->add(&child);
    child.requestFocus();
    EXPECT_TRUE(child.isFocused());
    // Deleting the container removes it from the top, clears the child's parent and focus handler,
    // and drops its focus. The child itself lives on.
    delete box;
    EXPECT_EQ(mScreen.mTop.childCount(), 0u);
    EXPECT_EQ(child.getParent(), nullptr);
    EXPECT_EQ(child._getFocusHandler(), nullptr);
    EXPECT_FALSE(child.isFocused());
    // Still a working widget.
    mScreen.mTop.add(&child, 3, 4);
    // A full frame draws the re-added child at (3, 4).
    mScreen.frame();
    EXPECT_TRUE(colourAt(3, 4, kRed));
}

// Deleting a widget that is still a focused child takes it out of its container's list. The next
// frame draws only first, leaving (20, 0) black.
TEST_F(ContainerTest, AChildThatDiesLeavesTheList) {
    Container box;
    box.setDimension(gcn::Rectangle(0, 0, 100, 100));
    mScreen.mTop.add(&box);
    ProbeWidget first(0, 0, 10, 10, gcn::Color(255, 0, 0));
    auto* doomed = new ProbeWidget(20, 0, 10, 10, gcn::Color(0, 255, 0));
    box.add(&first);
    box.add(doomed);
    doomed->setFocusable(true);
    doomed->requestFocus();
    delete doomed;
    EXPECT_EQ(box.children(), (std::list<gcn::Widget*>{&first}));
    mScreen.frame();
    EXPECT_TRUE(colourAt(0, 0, kRed));
    EXPECT_TRUE(colourAt(20, 0, 0));
}

TEST_F(ContainerTest, ChildrenChangingTheTreeFromTheirOwnLogic) {
    Container box;
    mScreen.mTop.add(&box);
    ProbeWidget a(0, 0, 5, 5, gcn::Color(255, 0, 0));
    auto* b = new ProbeWidget(0, 0, 5, 5, gcn::Color(0, 255, 0));
    ProbeWidget c(0, 0, 5, 5, gcn::Color(0, 0, 255));
    ProbeWidget late(0, 0, 5, 5, gcn::Color(0, 0, 255));
    box.add(&a);
    box.add(b);
    box.add(&c);

    // a removes itself, destroys b (whose turn has not come) and adds another child.
    a.mOnLogic = [&] {
        box.remove(&a);
        delete b;
        box.add(&late);
    };
    // Logic runs in list order a, b, c, so a's handler acts first. b is deleted before its turn
    // and skipped, c still runs, and late, added mid-pass, waits for the next frame.
    mScreen.frame();
    EXPECT_EQ(a.mLogicCount, 1);
    EXPECT_EQ(c.mLogicCount, 1);
    EXPECT_EQ(late.mLogicCount, 0);  // joined during the pass
    EXPECT_EQ(box.children(), (std::list<gcn::Widget*>{&c, &late}));
    // a is no longer a child, so its count stays at 1 while c and late advance.
    mScreen.frame();
    EXPECT_EQ(a.mLogicCount, 1);
    EXPECT_EQ(c.mLogicCount, 2);
    EXPECT_EQ(late.mLogicCount, 1);

    // c destroys itself, and late destroys the container it is in.
    auto* inner = new Container();
    auto* self = new ProbeWidget(0, 0, 5, 5, gcn::Color(0, 0, 255));
    box.remove(&c);
    box.remove(&late);
    box.add(self);
    box.add(inner);
    inner->add(&late);
    ProbeWidget after(0, 0, 5, 5, gcn::Color(0, 0, 255));
    box.add(&after);
    // The tree is now box holding self, inner (which holds late) and after. self deletes itself
    // inside its own logic, and late deletes its parent inner inside its logic. after must still
    // run once, and box must end with only after.
    self->mOnLogic = [self] { delete self; };
    late.mOnLogic = [inner] { delete inner; };
    mScreen.frame();
    // late's second run is the one that destroyed inner, and that destruction also cleared late's
    // parent.
    EXPECT_EQ(late.mLogicCount, 2);
    EXPECT_EQ(late.getParent(), nullptr);
    EXPECT_EQ(after.mLogicCount, 1);
    EXPECT_EQ(box.children(), (std::list<gcn::Widget*>{&after}));
}

TEST_F(ContainerTest, AWidgetDestroyedWhenItsGlideHidesIt) {
    // Hidden on arrival, the focused widget loses the focus; the focus-lost listener destroys
    // it, as a script callback may.
    class Destroyer : public gcn::FocusListener {
      public:
        // Deletes the widget from inside its own focus-lost notification.
        void focusLost(const gcn::Event&) override { delete mDoomed; }
        ProbeWidget* mDoomed = nullptr;
    };
    Destroyer destroyer;
    auto* doomed = new ProbeWidget(0, 0, 5, 5, gcn::Color(0, 255, 0));
    destroyer.mDoomed = doomed;
    ProbeWidget after(0, 0, 5, 5, gcn::Color(0, 0, 255));
    mScreen.mTop.add(doomed);
    mScreen.mTop.add(&after);
    doomed->setFocusable(true);
    doomed->requestFocus();
    doomed->addFocusListener(&destroyer);
    // One frame ends this glide, and being hidden on arrival makes the focused widget lose focus.
    // The listener then deletes it, and after, next in the list, still gets its logic run in that
    // frame.
    doomed->moveTo(100, 100, 20, true);
    mScreen.frame();
    EXPECT_EQ(mScreen.mTop.children(), (std::list<gcn::Widget*>{&after}));
    EXPECT_EQ(after.mLogicCount, 1);

    // The same when a new glide cuts short a running one.
    doomed = new ProbeWidget(0, 0, 5, 5, gcn::Color(0, 255, 0));
    destroyer.mDoomed = doomed;
    mScreen.mTop.add(doomed);
    doomed->setFocusable(true);
    doomed->requestFocus();
    doomed->addFocusListener(&destroyer);
    doomed->moveTo(100, 100, 1000, false);
    // No frame runs between these calls, so the second moveTo alone must end the first glide, hide
    // the widget and let the listener delete it.
    doomed->moveTo(0, 0, 1000, true);
    EXPECT_EQ(mScreen.mTop.children(), (std::list<gcn::Widget*>{&after}));
}

TEST_F(ContainerTest, NegativeAndEmptySizesDrawNothing) {
    struct Case {
        int width;
        int height;
    };
    // Each size is zero or negative on at least one axis. The box is declared before the child, so
    // the child is destroyed first and the box then leaves the top before the next case.
    for (const Case size : {Case{0, 0}, Case{50, -10}, Case{-2, 40}, Case{-5, -5}}) {
        Container box;
        box.setOpaque(true);
        box.setBaseColor(255, 0, 0);
        box.setDimension(gcn::Rectangle(10, 10, size.width, size.height));
        ProbeWidget child(0, 0, 5, 5, gcn::Color(0, 255, 0));
        box.add(&child);
        mScreen.mTop.add(&box);
        mScreen.frame();
        // Every pixel of the 70 x 60 area around the box must stay black, so neither the red base
        // nor the green child at the box's origin was drawn.
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 70; ++x) {
                ASSERT_TRUE(colourAt(x, y, 0))
                    << size.width << "x" << size.height << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(ContainerTest, DeepTreesDrawAtTheSumOfTheOffsetsAndOnlyWhereEveryAncestorIsShown) {
    // A chain of 60 containers, each at (1, 2) in the one before, a probe in the innermost.
    std::vector<std::unique_ptr<Container>> chain;
    for (int i = 0; i < 60; ++i) {
        chain.push_back(std::make_unique<Container>());
        // Link i sits at (i + 1, 2 * (i + 1)) on the screen. Each link is 200 x 250, so the probe
        // at the innermost origin lies inside every ancestor's area.
        chain.back()->setDimension(gcn::Rectangle(1, 2, 200, 250));
        if (i == 0) {
            mScreen.mTop.add(chain.back().get());
        } else {
            chain[i - 1]->add(chain.back().get());
        }
    }
    ProbeWidget probe(0, 0, 4, 4, gcn::Color(255, 0, 0));
    chain.back()->add(&probe);
    // The offsets add up: the innermost origin is (60 * 1, 60 * 2) = (60, 120), and (59, 119),
    // just outside the probe, stays black.
    mScreen.draw();
    EXPECT_TRUE(colourAt(60, 120, kRed));
    EXPECT_TRUE(colourAt(59, 119, 0));

    chain[30]->setVisible(false);  // a link in the middle hides everything below it
    mScreen.draw();
    EXPECT_TRUE(colourAt(60, 120, 0));
    chain[30]->setVisible(true);
    // Hiding the probe itself also blanks (60, 120), and showing it again restores it.
    probe.setVisible(false);
    mScreen.draw();
    EXPECT_TRUE(colourAt(60, 120, 0));
    probe.setVisible(true);
    mScreen.draw();
    EXPECT_TRUE(colourAt(60, 120, kRed));

    // A hidden container drawn on its own shows none of its children either, as the library's.
    mScreen.mTop.setVisible(false);
    // _beginDraw and _endDraw bracket the direct call as a frame would, with the clip area set to
    // the first link's rectangle. After the top is shown again, a full draw must still put the
    // probe at (60, 120).
    mScreen.mGraphics._beginDraw();
    mScreen.mGraphics.pushClipArea(chain.front()->getDimension());
    chain.front()->draw(&mScreen.mGraphics);
    mScreen.mGraphics.popClipArea();
    mScreen.mGraphics._endDraw();
    mScreen.mTop.setVisible(true);
    mScreen.draw();
    EXPECT_TRUE(colourAt(60, 120, kRed));
}

TEST_F(ContainerTest, ManyChildrenKeepTheirOrderThroughTheListOperations) {
    Container box;
    std::vector<std::unique_ptr<ProbeWidget>> children;
    std::list<gcn::Widget*> expected;
    for (int i = 0; i < 50; ++i) {
        children.push_back(std::make_unique<ProbeWidget>(0, 0, 1, 1, gcn::Color(0, 0, 0)));
        box.add(children.back().get());
        expected.push_back(children.back().get());
    }
    // move applies moveToTop or moveToBottom to the container and makes the same change to
    // expected, which holds the order the container must end with.
    auto move = [&](int i, bool top) {
        gcn::Widget* child = children[i].get();
        expected.remove(child);
        if (top) {
            box.moveToTop(child);
            expected.push_back(child);
        } else {
            box.moveToBottom(child);
            expected.push_front(child);
        }
    };
    move(10, true);
    move(49, false);
    move(0, true);
    box.add(children[20].get());  // again: to the top
    expected.remove(children[20].get());
    expected.push_back(children[20].get());
    box.remove(children[30].get());
    expected.remove(children[30].get());
    // Fifty children, less the removed child 30 and the destroyed child 40, leave 48.
    expected.remove(children[40].get());
    children[40].reset();  // dies: leaves the list
    EXPECT_EQ(box.children(), expected);
    EXPECT_EQ(box.childCount(), 48u);
    EXPECT_FALSE(box.hasChild(children[30].get()));
    EXPECT_EQ(children[30]->getParent(), nullptr);
    EXPECT_EQ(failure([&] { box.remove(children[30].get()); }),
              "There is no such widget in this container.");
    EXPECT_EQ(failure([&] { box.moveToTop(children[30].get()); }),
              "There is no such widget in this container.");
    // Re-adding a removed child appends it at the back.
    box.add(children[30].get());
    EXPECT_EQ(box.children().back(), children[30].get());
    // clear detaches every child (its parent becomes null) without destroying it. The unique_ptrs
    // still own the children, so children[0] can be added again.
    box.clear();
    EXPECT_EQ(box.childCount(), 0u);
    EXPECT_FALSE(box.hasChild(children[0].get()));
    EXPECT_EQ(children[0]->getParent(), nullptr);
    box.add(children[0].get());
    EXPECT_EQ(box.children(), (std::list<gcn::Widget*>{children[0].get()}));
}

TEST_F(ContainerTest, TheLibrarysListOfLivingWidgetsFollowsEveryDestruction) {
    // Destroyed in any order, and from inside another widget's destruction (a death listener).
    class Chain : public gcn::DeathListener {
      public:
        void death(const gcn::Event&) override { delete mNext; }
        gcn::Widget* mNext = nullptr;
    };
    std::vector<gcn::Widget*> widgets;
    for (int i = 0; i < 6; ++i) {
        widgets.push_back(new ProbeWidget(0, 0, 1, 1, gcn::Color(0, 0, 0)));
    }
    Chain chain;
    chain.mNext = widgets[1];
    // Widget 4's death listener deletes widget 1 during widget 4's destruction. So deleting 4, 0
    // and 5 also kills 1, leaving only 2 and 3 alive.
    widgets[4]->addDeathListener(&chain);
    for (int doomed : {4, 0, 5}) {
        delete widgets[doomed];
    }
    for (int i = 0; i < 6; ++i) {
        const bool alive = i == 2 || i == 3;
        EXPECT_EQ(gcn::Widget::widgetExists(widgets[i]), alive) << i;
    }
    // The fixture's top container stays registered through all of these deletions.
    EXPECT_TRUE(gcn::Widget::widgetExists(&mScreen.mTop));
    delete widgets[3];
    delete widgets[2];
    EXPECT_FALSE(gcn::Widget::widgetExists(widgets[2]));
    EXPECT_TRUE(gcn::Widget::widgetExists(&mScreen.mTop));
}

TEST(ScreenGuiTest, DestroyingTheGuiDetachesTheTreeFromItsFocusHandler) {
    Container top;
    Container box;
    ProbeWidget a(0, 0, 1, 1, gcn::Color(0, 0, 0));
    ProbeWidget b(0, 0, 1, 1, gcn::Color(0, 0, 0));
    top.add(&box);
    box.add(&a);
    box.add(&b);
    {
        // gui lives only in this block, and its destruction must detach every widget of the tree
        // from the focus handler.
        ScreenGui gui;
        gui.setTop(&top);
        b.setFocusable(true);
        b.requestFocus();
        EXPECT_TRUE(b.isFocused());
    }
    for (gcn::Widget* widget : std::vector<gcn::Widget*>{&top, &box, &a, &b}) {
        EXPECT_EQ(widget->_getFocusHandler(), nullptr);
    }
    EXPECT_FALSE(b.isFocused());
    // Parent links survive the GUI's destruction, so the same tree can be set on a new GUI and
    // focused again.
    EXPECT_EQ(b.getParent(), &box);
    // The tree works in a new GUI.
    ScreenGui gui;
    gui.setTop(&top);
    b.requestFocus();
    EXPECT_TRUE(b.isFocused());
}
