// The sprite icon: taps that fire, presses dragged away, an icon that never listens, the
// opaque fill, and the sprite drawn uncut by the icon's rectangle.
#include <gtest/gtest.h>

#include "ButtonTestSupport.h"
#include "widgets/SpriteIcon.h"

namespace {

class SpriteIconTest : public ::testing::Test {
  protected:
    void place(SpriteIcon& icon) {
        mScreen.mTop.add(&icon, 10, 10);
        icon.setSize(40, 20);
        icon.setActionEventId("i");
        icon.gcn::Widget::addActionListener(&mLog);
    }

    ButtonTestScreen mScreen;
    ActionLog mLog;
};

}  // namespace

TEST_F(SpriteIconTest, TapInsideFires) {
    SpriteIcon icon(&mScreen.mManager, "icon");
    EXPECT_EQ(icon.getWidth(), 0);
    place(icon);
    mScreen.tap(20, 15);
    EXPECT_EQ(mLog.mIds.size(), 1u);
    mScreen.tap(200, 200);
    EXPECT_EQ(mLog.mIds.size(), 1u);
}

TEST_F(SpriteIconTest, WithoutSpriteArgumentsItNeverFires) {
    SpriteIcon icon;
    place(icon);
    icon.setSprite(&mScreen.mManager, "icon");
    mScreen.tap(20, 15);
    EXPECT_TRUE(mLog.mIds.empty());
    // Any two arguments make it listen, even without a sprite.
    SpriteIcon listening(nullptr, nullptr);
    EXPECT_EQ(listening.sprite(), nullptr);
    place(listening);
    mScreen.tap(20, 15);
    EXPECT_EQ(mLog.mIds.size(), 1u);
}

TEST_F(SpriteIconTest, PressDraggedOutsideFiresNothing) {
    SpriteIcon icon(&mScreen.mManager, "icon");
    place(icon);
    mScreen.mouse(SDL_MOUSEMOTION, 20, 15);
    mScreen.mouse(SDL_MOUSEBUTTONDOWN, 20, 15);
    mScreen.frame();
    EXPECT_TRUE(icon.isPressed());
    EXPECT_TRUE(icon.hasMouse());
    mScreen.mouse(SDL_MOUSEMOTION, 150, 150);
    mScreen.frame();
    EXPECT_FALSE(icon.hasMouse());
    mScreen.mouse(SDL_MOUSEBUTTONUP, 150, 150);
    mScreen.frame();
    EXPECT_TRUE(mLog.mIds.empty());
    EXPECT_FALSE(icon.isPressed());
    // Back inside without a press: a release alone fires nothing.
    mScreen.mouse(SDL_MOUSEMOTION, 20, 15);
    mScreen.mouse(SDL_MOUSEBUTTONUP, 20, 15);
    mScreen.frame();
    EXPECT_TRUE(mLog.mIds.empty());
}

TEST_F(SpriteIconTest, OpaqueFillAndUncutSprite) {
    SpriteIcon icon(&mScreen.mManager, "button");
    mScreen.mTop.add(&icon, 10, 10);
    icon.setSize(10, 10);
    icon.playAction("press", -1);
    icon.setBaseColor(255, 0, 0);
    mScreen.frame();
    // The 40 x 20 sprite shows whole, beyond the icon's 10 x 10.
    EXPECT_TRUE(mScreen.colourAt(10, 10, kPressLook));
    EXPECT_TRUE(mScreen.colourAt(49, 29, kPressLook));
    EXPECT_TRUE(mScreen.colourAt(50, 30, 0));
    // Opaque: the base colour under a sprite that leaves nothing uncovered, and alone without
    // a sprite.
    icon.setOpaque(true);
    icon.cleanSprite();
    mScreen.frame();
    EXPECT_TRUE(mScreen.colourAt(10, 10, 0xFF0000));
    EXPECT_TRUE(mScreen.colourAt(19, 19, 0xFF0000));
    EXPECT_TRUE(mScreen.colourAt(20, 20, 0));
}
