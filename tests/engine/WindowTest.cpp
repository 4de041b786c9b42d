// The script window: its children area, its frame, its size from a sprite, the sprite drawn
// under the children, and dragging by the top strip through the GUI's own mouse handling.
#include <gtest/gtest.h>

#include <memory>

#include "ProbeWidget.h"
#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "WidgetTestScreen.h"
#include "sprites/SpriteManager.h"
#include "widgets/Window.h"

namespace {

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(loadWidgetSprites(mDir, mManager)); }

    bool colourAt(int x, int y, Uint32 rgb) { return isColour(mScreen.mScreen, x, y, rgb); }

    // Presses at (x, y), drags to (x + dx, y + dy) and releases, one GUI logic each.
    void drag(int x, int y, int dx, int dy) {
        mScreen.mouse(SDL_MOUSEBUTTONDOWN, x, y);
        mScreen.logic();
        mScreen.mouse(SDL_MOUSEMOTION, x + dx, y + dy);
        mScreen.logic();
        mScreen.mouse(SDL_MOUSEBUTTONUP, x + dx, y + dy);
        mScreen.logic();
    }

    TempAppDir mDir;
    WidgetTestScreen mScreen;
    SpriteManager mManager;
};

}  // namespace

TEST_F(WindowTest, ChildrenSitInsideThePaddingAndTitleBar) {
    Window window;
    window.setDimension(gcn::Rectangle(30, 40, 100, 80));
    mScreen.mTop.add(&window);
    const gcn::Rectangle area = window.getChildrenArea();
    EXPECT_EQ(area.x, 2);
    EXPECT_EQ(area.y, 16);
    EXPECT_EQ(area.width, 96);
    EXPECT_EQ(area.height, 62);
    ProbeWidget child(0, 0, 5, 5, gcn::Color(255, 0, 0));
    window.add(&child, 10, 20);
    int x = 0;
    int y = 0;
    child.getAbsolutePosition(x, y);
    EXPECT_EQ(x, 30 + 12);
    EXPECT_EQ(y, 40 + 36);
    mScreen.draw();
    EXPECT_TRUE(colourAt(42, 76, kRed));
    EXPECT_TRUE(colourAt(46, 80, kRed));
    EXPECT_TRUE(colourAt(41, 76, 0));
    EXPECT_TRUE(colourAt(42, 75, 0));
}

TEST_F(WindowTest, WithoutASpriteOnlyTheLibraryFrameShows) {
    Window window;
    EXPECT_EQ(window.getFrameSize(), 1u);
    EXPECT_EQ(window.getWidth(), 0);
    EXPECT_EQ(window.getHeight(), 0);
    EXPECT_EQ(window.sprite(), nullptr);
    window.setDimension(gcn::Rectangle(30, 40, 100, 80));
    mScreen.mTop.add(&window);
    mScreen.draw();
    // The frame in shades of the base colour (0x808090): dark top-left, light bottom-right.
    EXPECT_TRUE(colourAt(29, 39, 0x505060));
    EXPECT_TRUE(colourAt(29, 119, 0x505060));
    EXPECT_TRUE(colourAt(130, 120, 0xB0B0C0));
    EXPECT_TRUE(colourAt(130, 40, 0xB0B0C0));
    // No title bar, caption or fill inside.
    EXPECT_TRUE(colourAt(31, 41, 0));
    EXPECT_TRUE(colourAt(80, 48, 0));
    EXPECT_TRUE(colourAt(129, 119, 0));
}

TEST_F(WindowTest, ASpriteGivesItsSizeAndLiesUnderTheChildren) {
    Window window(&mManager, "panel");
    ASSERT_NE(window.sprite(), nullptr);
    EXPECT_EQ(window.getWidth(), 200);
    EXPECT_EQ(window.getHeight(), 120);
    EXPECT_EQ(window.getFrameSize(), 0u);
    window.playAction("show", -1);
    window.setPosition(20, 30);
    ProbeWidget child(0, 0, 5, 5, gcn::Color(255, 0, 0));
    window.add(&child, 10, 20);
    mScreen.mTop.add(&window);
    mScreen.frame();
    EXPECT_TRUE(colourAt(20, 30, kCyan));  // the sprite from the window's corner
    EXPECT_TRUE(colourAt(219, 149, kCyan));
    EXPECT_TRUE(colourAt(220, 149, 0));
    EXPECT_TRUE(colourAt(19, 30, 0));  // no frame
    EXPECT_TRUE(colourAt(32, 66, kRed));
    EXPECT_TRUE(colourAt(31, 66, kCyan));

    // A name the manager does not define: no sprite, no size, no frame.
    Window unknown(&mManager, "nothing");
    EXPECT_EQ(unknown.sprite(), nullptr);
    EXPECT_EQ(unknown.getWidth(), 0);
    EXPECT_EQ(unknown.getFrameSize(), 0u);
    Window noManager(nullptr, "panel");
    EXPECT_EQ(noManager.sprite(), nullptr);
}

TEST_F(WindowTest, DraggedOnlyByTheTopStrip) {
    Window window;
    window.setDimension(gcn::Rectangle(20, 30, 100, 80));
    Window sibling;
    sibling.setDimension(gcn::Rectangle(60, 60, 100, 80));
    mScreen.mTop.add(&window);
    mScreen.mTop.add(&sibling);

    // A press at y = 16 inside the window starts a drag that keeps the press point under
    // the stylus.
    drag(20 + 10, 30 + 16, 15, 25);
    EXPECT_EQ(window.getX(), 35);
    EXPECT_EQ(window.getY(), 55);
    // Pressing raised it above its sibling.
    EXPECT_EQ(mScreen.mTop.children().back(), &window);

    // At y = 17 the press raises the window but does not drag it.
    mScreen.mTop.moveToTop(&sibling);
    drag(35 + 10, 55 + 17, 15, 25);
    EXPECT_EQ(window.getX(), 35);
    EXPECT_EQ(window.getY(), 55);
    EXPECT_EQ(mScreen.mTop.children().back(), &window);

    // A press on a child does not drag the window, even at y = 16 of the window.
    ProbeWidget child(0, 0, 20, 20, gcn::Color(255, 0, 0));
    window.add(&child);
    drag(35 + 2 + 5, 55 + 16, 15, 25);
    EXPECT_EQ(window.getX(), 35);
    EXPECT_EQ(window.getY(), 55);
}

TEST_F(WindowTest, DraggingEndsAGlide) {
    Window window;
    window.setDimension(gcn::Rectangle(20, 30, 100, 80));
    mScreen.mTop.add(&window);
    window.moveTo(200, 300, 100000, false);
    mScreen.frame();
    const int x = window.getX();
    const int y = window.getY();
    mScreen.mouse(SDL_MOUSEBUTTONDOWN, x + 50, y + 5);
    mScreen.logic();
    EXPECT_TRUE(window.isMoving());  // a press alone changes nothing
    mScreen.mouse(SDL_MOUSEMOTION, x + 40, y + 10);
    mScreen.frame();
    EXPECT_FALSE(window.isMoving());
    EXPECT_EQ(window.getX(), x - 10);
    EXPECT_EQ(window.getY(), y + 5);
    mScreen.frame();
    EXPECT_EQ(window.getX(), x - 10);
}
