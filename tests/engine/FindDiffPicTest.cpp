// The game's picture widget: the pair on the screen, taps through the GUI, the hit hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "WidgetTestScreen.h"
#include "game/DiffRegion.h"
#include "game/FindDiffPic.h"
#include "game/PicturePair.h"
#include "platform/EngineClock.h"

namespace {

std::vector<std::string> gHits;

void recordHit(bool found) {
    gHits.push_back(found ? "hit" : "miss");
}

class FindDiffPicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gHits.clear();
        gDiffRegions.clear();
        FindDiffPic::sOnHit = &recordHit;
        writePatternPicture(mDir, "pics/a.png", 240, 160, kPlainBlue);
        writePatternPicture(mDir, "pics/a_diff.png", 240, 160, kDiffBlue);
        mDir.write("pics/a.xml", diffFile({{20, 30, 10, 10}, {100, 60, 20, 20}}));
        writeMarkerImages(mDir, "img");
        mTopPic.setDimension(gcn::Rectangle(0, 0, 240, 160));
        mBottomPic.setDimension(gcn::Rectangle(0, 160, 240, 160));
        mScreen.mTop.add(&mTopPic);
        mScreen.mTop.add(&mBottomPic);
    }
    void TearDown() override {
        FindDiffPic::sOnHit = nullptr;
        gPicturePair.releaseAll();
        gDiffRegions.clear();
    }

    TempAppDir mDir;
    WidgetTestScreen mScreen;
    FindDiffPic mTopPic;
    FindDiffPic mBottomPic;
};

}  // namespace

TEST_F(FindDiffPicTest, TapsMarkRegionsAndReachTheHook) {
    mTopPic.setGameImgPath("img");
    EXPECT_FALSE(mBottomPic.setPic("pics/a.png"));  // always false
    EXPECT_TRUE(mBottomPic.isMain());
    EXPECT_FALSE(mTopPic.isMain());
    ASSERT_EQ(gDiffRegions.size(), 2u);

    mScreen.tap(25, 35);        // the first region, in the top picture
    mScreen.tap(25, 160 + 35);  // the same region again: found already, a miss
    mScreen.tap(200, 160 + 5);  // nothing there
    mScreen.tap(86, 160 + 60);  // 14 px left of the second region: a hit
    EXPECT_EQ(gHits, (std::vector<std::string>{"hit", "miss", "miss", "hit"}));
    EXPECT_EQ(describeRegions(gDiffRegions), "(20,30,10,10)f(100,60,20,20)f");

    // The main widget (bottom) shows the plain picture; the other one pastes in the
    // differences (inside the second region's marker: the difference picture).
    EngineClock::advanceVirtual(1000);  // the trembling after the misses is over
    mScreen.frame();
    EXPECT_TRUE(isColour(mScreen.mScreen, 50, 160 + 20, patternColour(50, 20, kPlainBlue)));
    EXPECT_TRUE(isColour(mScreen.mScreen, 110, 160 + 70, patternColour(110, 70, kPlainBlue)));
    EXPECT_TRUE(isColour(mScreen.mScreen, 110, 70, patternColour(110, 70, kDiffBlue)))
        << colourText(mScreen.mScreen, 110, 70);
    EXPECT_TRUE(isColour(mScreen.mScreen, 50, 20, patternColour(50, 20, kPlainBlue)));
}

TEST_F(FindDiffPicTest, HintsWithoutAHookAndNewWidgetsBlankThePair) {
    mTopPic.setGameImgPath("img");
    mBottomPic.setPic("pics/a.png");
    mTopPic.help();
    EXPECT_EQ(describeRegions(gDiffRegions), "(20,30,10,10)h(100,60,20,20)");
    FindDiffPic::sOnHit = nullptr;
    mScreen.tap(25, 35);  // hinted: a miss, still recorded without a hook
    EXPECT_EQ(gPicturePair.lastMiss(), EngineClock::now());
    EXPECT_TRUE(gHits.empty());

    // A nil path changes nothing; a third widget forgets the pictures.
    EXPECT_FALSE(mTopPic.setPic(nullptr));
    EXPECT_TRUE(gPicturePair.hasPictures());
    FindDiffPic third;
    EXPECT_FALSE(gPicturePair.hasPictures());
    mScreen.frame();
    EXPECT_TRUE(isColour(mScreen.mScreen, 50, 20, 0));  // nothing drawn: the black top
}
