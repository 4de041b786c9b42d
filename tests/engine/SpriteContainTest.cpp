// The sprite container: its sprite drawn from its corner under its children, never a fill.
#include <gtest/gtest.h>

#include "ProbeWidget.h"
#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "WidgetTestScreen.h"
#include "sprites/SpriteManager.h"
#include "widgets/SpriteContain.h"

namespace {

class SpriteContainTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(loadWidgetSprites(mDir, mManager)); }

    bool colourAt(int x, int y, Uint32 rgb) { return isColour(mScreen.mScreen, x, y, rgb); }

    TempAppDir mDir;
    WidgetTestScreen mScreen;
    SpriteManager mManager;
};

}  // namespace

TEST_F(SpriteContainTest, SpriteUnderTheChildrenAndNoFill) {
    SpriteContain box(&mManager, "tile");
    ASSERT_NE(box.sprite(), nullptr);
    EXPECT_EQ(box.getWidth(), 0);  // the sprite does not size it
    EXPECT_FALSE(box.isOpaque());
    box.setDimension(gcn::Rectangle(10, 20, 40, 30));
    box.playAction("show", -1);
    ProbeWidget child(4, 4, 4, 4, gcn::Color(255, 0, 0));
    box.add(&child);
    mScreen.mTop.add(&box);
    mScreen.frame();
    EXPECT_TRUE(colourAt(10, 20, kYellow));
    EXPECT_TRUE(colourAt(25, 35, kYellow));
    EXPECT_TRUE(colourAt(26, 35, 0));  // beyond the sprite: no fill
    EXPECT_TRUE(colourAt(49, 49, 0));
    EXPECT_TRUE(colourAt(14, 24, kRed));
    EXPECT_TRUE(colourAt(13, 24, kYellow));

    // setOpaque is accepted and changes nothing.
    box.setOpaque(true);
    EXPECT_FALSE(box.isOpaque());
    mScreen.frame();
    EXPECT_TRUE(colourAt(49, 49, 0));

    // Without its sprite it draws only its children.
    box.cleanSprite();
    mScreen.frame();
    EXPECT_TRUE(colourAt(10, 20, 0));
    EXPECT_TRUE(colourAt(14, 24, kRed));
}

TEST_F(SpriteContainTest, ConstructedWithoutAUsableSprite) {
    SpriteContain plain;
    EXPECT_EQ(plain.sprite(), nullptr);
    SpriteContain unknown(&mManager, "nothing");
    EXPECT_EQ(unknown.sprite(), nullptr);
    SpriteContain noManager(nullptr, "tile");
    EXPECT_EQ(noManager.sprite(), nullptr);
    plain.setDimension(gcn::Rectangle(0, 0, 30, 30));
    mScreen.mTop.add(&plain);
    mScreen.frame();
    EXPECT_TRUE(colourAt(5, 5, 0));
}
