/*
 * Tests for the global picture pair and the global difference list it fills. A picture loads with
 * its twin, named with "_diff" before the extension, and with a difference file of the same name
 * ending in ".xml". Taps are mapped from the widget into the centred picture and mark regions
 * found. A miss also starts a short tremble. Hints, the random thinning of the list, the marker
 * images and the reset for a new widget are each checked against these globals. Each test relies
 * on the fixture to empty both globals before and after it runs.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "game/DiffRegion.h"
#include "game/PicturePair.h"
#include "platform/AppPaths.h"

namespace {

// Builds a region from plain ints. The casts do not check range, so x and y must fit int16_t and w
// and h must fit uint16_t.
DiffRegion region(int x, int y, int w, int h) {
    DiffRegion r;
    r.x = static_cast<int16_t>(x);
    r.y = static_cast<int16_t>(y);
    r.w = static_cast<uint16_t>(w);
    r.h = static_cast<uint16_t>(h);
    return r;
}

// The thinning of setDiffNumber done the plain way: one erase per removed region.
std::vector<DiffRegion> thinPlainly(std::vector<DiffRegion> regions, std::size_t keep) {
    // Removes one region at a time, picked by std::rand() modulo the current size, until keep
    // remain. With keep at or above the size it returns the list as given. Reseeding std::srand
    // before this and before setDiffNumber makes both draw the same numbers, so their results can
    // be compared exactly.
    while (regions.size() > keep) {
        const std::size_t at = static_cast<std::size_t>(std::rand()) % regions.size();
        regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return regions;
}

class PicturePairTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(startVideo(320, 240, 32), nullptr) << SDL_GetError();
        // gPicturePair and gDiffRegions are globals shared by every test, so whatever an earlier
        // test loaded is dropped before this one starts.
        gPicturePair.releaseAll();
        gDiffRegions.clear();
        writePatternPicture(mDir, "pics/a.jpg", 240, 160, kPlainBlue);
        writePatternPicture(mDir, "pics/a_diff.jpg", 240, 160, kDiffBlue);
        // Two regions for pics/a.jpg, written as x, y, w, h.
        mDir.write("pics/a.xml", diffFile({{10, 20, 30, 40}, {100, 50, 20, 10}}));
    }
    void TearDown() override {
        gPicturePair.releaseAll();
        gDiffRegions.clear();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // A loaded 240 x 160 pair with these regions.
    void loadWith(const std::vector<DiffRegion>& regions) {
        // The widget height of 160 equals the picture's height, so the regions are stored as the
        // file gives them.
        ASSERT_TRUE(gPicturePair.setPic("pics/a.jpg", 160));
        gDiffRegions = regions;
    }

    TempAppDir mDir;
};

TEST_F(PicturePairTest, SetPicReadsThePictureItsTwinAndItsDifferenceFile) {
    EXPECT_TRUE(gPicturePair.setPic("pics/a.jpg", 160));
    EXPECT_TRUE(gPicturePair.hasPictures());
    EXPECT_EQ(gPicturePair.picture()->w, 240);
    EXPECT_EQ(gPicturePair.differencePicture()->h, 160);
    EXPECT_EQ(describeRegions(gDiffRegions), "(10,20,30,40)(100,50,20,10)");

    // The widget's height moves the regions (T = 20 here).
    EXPECT_TRUE(gPicturePair.setPic("pics/a.jpg", 200));
    EXPECT_EQ(describeRegions(gDiffRegions), "(10,20,30,40)(100,50,20,10)");
    // The list is cleared and the file rewritten, so the next load can only show regions read from
    // the new file.
    gDiffRegions.clear();
    mDir.write("pics/a.xml", diffFile({{10, 5, 30, 40}}));
    // Only the region that begins above T changes: its y of 5 becomes 0 and its height shrinks by
    // 15, from 40 to 25.
    EXPECT_TRUE(gPicturePair.setPic("pics/a.jpg", 200));
    EXPECT_EQ(describeRegions(gDiffRegions), "(10,0,30,25)");
}

TEST_F(PicturePairTest, SetPicWithoutAUsablePathChangesNothing) {
    loadWith({region(1, 2, 3, 4)});
    // Each of these paths is refused before anything is replaced. The pair from loadWith stays
    // shown and its regions stay as they were.
    for (const char* path : {static_cast<const char*>(nullptr), "", "a", "a.p", "png"}) {
        EXPECT_FALSE(gPicturePair.setPic(path, 160)) << (path ? path : "null");
        EXPECT_TRUE(gPicturePair.hasPictures());
        EXPECT_EQ(describeRegions(gDiffRegions), "(1,2,3,4)");
    }
}

TEST_F(PicturePairTest, SetPicFailuresFollowTheFilesThatAreMissing) {
    // A missing picture: nothing is shown and the regions are not touched.
    loadWith({region(1, 2, 3, 4)});
    EXPECT_FALSE(gPicturePair.setPic("pics/none.jpg", 160));
    EXPECT_FALSE(gPicturePair.hasPictures());
    EXPECT_EQ(gPicturePair.picture(), nullptr);
    EXPECT_EQ(describeRegions(gDiffRegions), "(1,2,3,4)");

    // A picture without its twin: the old regions stay.
    writePatternPicture(mDir, "pics/b.png", 240, 160, kPlainBlue);
    mDir.write("pics/b.xml", diffFile({{9, 9, 9, 9}}));
    // The picture itself loads, so picture() is set, but hasPictures() also needs the twin and
    // stays false.
    EXPECT_FALSE(gPicturePair.setPic("pics/b.png", 160));
    EXPECT_FALSE(gPicturePair.hasPictures());
    EXPECT_NE(gPicturePair.picture(), nullptr);
    EXPECT_EQ(describeRegions(gDiffRegions), "(1,2,3,4)");

    // A twin of another size counts as missing.
    writePatternPicture(mDir, "pics/b_diff.png", 240, 159, kDiffBlue);
    EXPECT_FALSE(gPicturePair.setPic("pics/b.png", 160));
    EXPECT_FALSE(gPicturePair.hasPictures());
    EXPECT_EQ(gPicturePair.differencePicture(), nullptr);
    EXPECT_EQ(describeRegions(gDiffRegions), "(1,2,3,4)");

    // Both pictures but an unreadable difference file: the pair shows, the list is empty.
    writePatternPicture(mDir, "pics/b_diff.png", 240, 160, kDiffBlue);
    // A width of 0 makes the file unreadable. setPic still returns false, yet the pair is shown
    // and the list is emptied rather than kept.
    mDir.write("pics/b.xml", "<pic w=\"0\" h=\"160\"><d x=\"1\"/></pic>");
    EXPECT_FALSE(gPicturePair.setPic("pics/b.png", 160));
    EXPECT_TRUE(gPicturePair.hasPictures());
    EXPECT_TRUE(gDiffRegions.empty());
}

TEST_F(PicturePairTest, PathsTooLongForTheBuffersFailAsMissingFiles) {
    loadWith({region(1, 2, 3, 4)});
    EXPECT_FALSE(gPicturePair.setPic(std::string(1000, 'x').append(".png").c_str(), 160));
    EXPECT_FALSE(gPicturePair.hasPictures());
    EXPECT_EQ(describeRegions(gDiffRegions), "(1,2,3,4)");

    // A picture whose full path just fits: its twin's path (5 longer) does not.
    std::string name;
    // The room left for the name: kPathSize, less the terminating nul, the app directory and the
    // '/' joining them.
    const std::size_t room = kPathSize - 1 - std::strlen(gAppDir) - 1;
    // The name is built from 50-character directories plus '/' while at least 60 characters of
    // room remain. This keeps each path component short before the last one.
    while (name.size() + 60 < room) {
        name += std::string(50, 'd') + "/";
    }
    name += std::string(room - name.size() - 4, 'p') + ".png";
    // The picture's full path now fills the buffer exactly. Adding "_diff" makes the twin's path 5
    // characters longer, so it cannot fit.
    ASSERT_EQ(std::strlen(gAppDir) + 1 + name.size(), kPathSize - 1);
    writePatternPicture(mDir, name, 240, 160, kPlainBlue);
    EXPECT_FALSE(gPicturePair.setPic(name.c_str(), 160));
    EXPECT_NE(gPicturePair.picture(), nullptr);
    EXPECT_FALSE(gPicturePair.hasPictures());
    EXPECT_EQ(describeRegions(gDiffRegions), "(1,2,3,4)");
}

// A tap at (ex, ey) in a 240 x 160 widget and whether it should hit.
struct TapCase {
    int ex;
    int ey;
    bool hit;
};

TEST_F(PicturePairTest, TapsCountWithinFifteenPixelsOfARegion) {
    // Region (50, 50, 20, 10): hits strictly inside (35, 35) - (85, 75).
    const TapCase cases[] = {
        {36, 55, true}, {35, 55, false}, {84, 55, true},  {85, 55, false},
        {60, 36, true}, {60, 35, false}, {60, 74, true},  {60, 75, false},
        {36, 36, true}, {84, 74, true},  {35, 36, false}, {84, 75, false},
    };
    Uint32 now = 5000;
    for (const TapCase& c : cases) {
        // The pair is reloaded for every case, so a hit in one case does not leave the region
        // found for the next.
        loadWith({region(50, 50, 20, 10)});
        const Uint32 before = gPicturePair.lastMiss();
        // ++now gives each tap its own time, so lastMiss shows whether this tap recorded a miss.
        const TapOutcome outcome = gPicturePair.tap(c.ex, c.ey, 240, 160, ++now);
        EXPECT_EQ(outcome, c.hit ? TapOutcome::Hit : TapOutcome::Miss) << c.ex << "," << c.ey;
        EXPECT_EQ(gDiffRegions[0].found, c.hit) << c.ex << "," << c.ey;
        EXPECT_EQ(gPicturePair.lastMiss(), c.hit ? before : now) << c.ex << "," << c.ey;
    }
}

TEST_F(PicturePairTest, TapsAreMappedIntoTheCentredPicture) {
    // Widget 40 wider and higher than the picture: picture point = tap - (20, 20). A widget
    // narrower than the picture shifts the other way.
    loadWith({region(50, 50, 20, 10)});
    // The offset is (280 - 240) / 2 = 20, so the tap at (55, 55) lands at picture point (35, 35),
    // on the excluded edge.
    EXPECT_EQ(gPicturePair.tap(55, 55, 280, 200, 5000), TapOutcome::Miss);  // (35, 35)
    EXPECT_EQ(gPicturePair.tap(56, 56, 280, 200, 5000), TapOutcome::Hit);   // (36, 36)
    loadWith({region(50, 50, 20, 10)});
    // Here the offset is (200 - 240) / 2 = -20, so the tap at x 15 lands at picture x 35.
    EXPECT_EQ(gPicturePair.tap(15, 55, 200, 160, 5000), TapOutcome::Miss);  // (35, 55)
    EXPECT_EQ(gPicturePair.tap(16, 55, 200, 160, 5000), TapOutcome::Hit);   // (36, 55)
    // Extreme widget sizes do not overflow.
    loadWith({region(50, 50, 20, 10)});
    EXPECT_EQ(gPicturePair.tap(INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, 5000), TapOutcome::Miss);
}

TEST_F(PicturePairTest, OverlappingRegionsAreFoundInListOrder) {
    loadWith({region(10, 10, 40, 40), region(20, 20, 40, 40), region(200, 100, 5, 5)});
    // The point (30, 30) lies in both the first and second regions. Each tap marks only the first
    // region not yet found, and the third tap has none left, so it misses.
    EXPECT_EQ(gPicturePair.tap(30, 30, 240, 160, 5000), TapOutcome::Hit);
    EXPECT_EQ(describeRegions(gDiffRegions), "(10,10,40,40)f(20,20,40,40)(200,100,5,5)");
    EXPECT_EQ(gPicturePair.tap(30, 30, 240, 160, 5000), TapOutcome::Hit);
    EXPECT_EQ(describeRegions(gDiffRegions), "(10,10,40,40)f(20,20,40,40)f(200,100,5,5)");
    EXPECT_EQ(gPicturePair.tap(30, 30, 240, 160, 5000), TapOutcome::Miss);
    EXPECT_EQ(gPicturePair.lastMiss(), 5000u);
}

TEST_F(PicturePairTest, TapsOnFoundOrHintedRegionsMissAndStartTheTremble) {
    loadWith({region(10, 10, 20, 20), region(100, 100, 20, 20)});
    // The hint goes to the first region, so the tap at (20, 20) that follows counts as a miss.
    gPicturePair.help();
    EXPECT_EQ(gPicturePair.tap(20, 20, 240, 160, 3000), TapOutcome::Miss);
    EXPECT_EQ(gPicturePair.lastMiss(), 3000u);
    EXPECT_EQ(gPicturePair.tap(110, 110, 240, 160, 3100), TapOutcome::Hit);
    EXPECT_EQ(gPicturePair.lastMiss(), 3000u);
    EXPECT_EQ(gPicturePair.tap(110, 110, 240, 160, 3150), TapOutcome::Miss);
    EXPECT_EQ(gPicturePair.lastMiss(), 3150u);
    EXPECT_EQ(describeRegions(gDiffRegions), "(10,10,20,20)h(100,100,20,20)f");

    // The tremble lasts 200 ms from the last miss at 3150, so 3349 is still inside it and 3350 is
    // not.
    EXPECT_TRUE(gPicturePair.trembling(3150));
    EXPECT_TRUE(gPicturePair.trembling(3349));
    EXPECT_FALSE(gPicturePair.trembling(3350));
    EXPECT_EQ(gPicturePair.trembleOffset(3350), 0);
    // The offset is random during a tremble, so it is sampled 50 times and each value must lie in
    // -1 to 8.
    for (int i = 0; i < 50; ++i) {
        const int j = gPicturePair.trembleOffset(3200);
        EXPECT_GE(j, -1);
        EXPECT_LE(j, 8);
    }
}

TEST_F(PicturePairTest, TapsWithoutPicturesAreIgnored) {
    gDiffRegions = {region(0, 0, 240, 160)};
    // With no pictures loaded the tap is ignored. lastMiss stays 0 and the region is not marked.
    EXPECT_EQ(gPicturePair.tap(10, 10, 240, 160, 4000), TapOutcome::Ignored);
    EXPECT_EQ(gPicturePair.lastMiss(), 0u);
    EXPECT_EQ(describeRegions(gDiffRegions), "(0,0,240,160)");

    // A picture whose twin is missing shows nothing, so its stale regions are not tappable.
    writePatternPicture(mDir, "pics/b.png", 240, 160, kPlainBlue);
    EXPECT_FALSE(gPicturePair.setPic("pics/b.png", 160));
    EXPECT_EQ(gPicturePair.tap(10, 10, 240, 160, 4000), TapOutcome::Ignored);
    EXPECT_FALSE(gDiffRegions[0].found);
}

TEST_F(PicturePairTest, HelpHintsTheFirstPlainRegion) {
    // Each help() call hints the first region that is neither found nor hinted. Once none is left,
    // further calls change nothing.
    loadWith({region(0, 0, 5, 5), region(50, 0, 5, 5), region(100, 0, 5, 5)});
    gDiffRegions[0].found = true;
    gPicturePair.help();
    EXPECT_EQ(describeRegions(gDiffRegions), "(0,0,5,5)f(50,0,5,5)h(100,0,5,5)");
    gPicturePair.help();
    EXPECT_EQ(describeRegions(gDiffRegions), "(0,0,5,5)f(50,0,5,5)h(100,0,5,5)h");
    gPicturePair.help();
    EXPECT_EQ(describeRegions(gDiffRegions), "(0,0,5,5)f(50,0,5,5)h(100,0,5,5)h");

    loadWith({region(0, 0, 5, 5), region(50, 0, 5, 5)});
    gDiffRegions[0].found = true;
    gDiffRegions[1].found = true;
    gPicturePair.help();
    EXPECT_EQ(describeRegions(gDiffRegions), "(0,0,5,5)f(50,0,5,5)f");
}

TEST_F(PicturePairTest, SetDiffNumberKeepsThatManyRegionsInOrder) {
    std::vector<DiffRegion> ten;
    for (int i = 0; i < 10; ++i) {
        // A y of i keeps every region distinct, so the string comparison below shows which regions
        // survived.
        ten.push_back(region(i * 20, i, 5, 5));
    }
    // One found and one hinted region show that the flags give no protection from removal.
    ten[4].found = true;
    ten[7].hinted = true;
    for (const int keep : {0, 1, 3, 9}) {
        loadWith(ten);
        std::srand(11);
        const std::vector<DiffRegion> expected = thinPlainly(ten, static_cast<std::size_t>(keep));
        std::srand(11);
        gPicturePair.setDiffNumber(keep);
        EXPECT_EQ(describeRegions(gDiffRegions), describeRegions(expected)) << keep;
        EXPECT_EQ(gDiffRegions.size(), static_cast<std::size_t>(keep));
    }
    // Negative counts, and counts equal to or above the size, leave the list as it is.
    for (const int keep : {-1, -7, 10, 99}) {
        loadWith(ten);
        gPicturePair.setDiffNumber(keep);
        EXPECT_EQ(describeRegions(gDiffRegions), describeRegions(ten)) << keep;
    }
    loadWith(ten);
    // In debug mode setDiffNumber does not thin the list at all.
    gPicturePair.setDebugMode(true);
    gPicturePair.setDiffNumber(1);
    EXPECT_EQ(describeRegions(gDiffRegions), describeRegions(ten));
}

TEST_F(PicturePairTest, SetDiffNumberThinsLargeListsAsOneEraseAtATime) {
    std::vector<DiffRegion> many;
    for (int i = 0; i < 3000; ++i) {
        // Positions are distinct because i equals y * 240 + x for every i below 3000.
        many.push_back(region(i % 240, i / 240, i % 7, i % 11));
    }
    for (const std::size_t keep :
         {std::size_t{0}, std::size_t{5}, std::size_t{1499}, std::size_t{2999}}) {
        gDiffRegions = many;
        // Each keep value uses its own seed, so different draw sequences are compared.
        std::srand(static_cast<unsigned>(keep) + 3);
        const std::vector<DiffRegion> expected = thinPlainly(many, keep);
        std::srand(static_cast<unsigned>(keep) + 3);
        gPicturePair.setDiffNumber(static_cast<int32_t>(keep));
        EXPECT_EQ(describeRegions(gDiffRegions), describeRegions(expected)) << keep;
    }
    // A hundred thousand regions thin out at once.
    gDiffRegions.assign(100000, region(1, 1, 1, 1));
    gPicturePair.setDiffNumber(7);
    EXPECT_EQ(gDiffRegions.size(), 7u);
}

TEST_F(PicturePairTest, SetGameImgPathLoadsTheSevenImagesUntilOneFails) {
    // Seven images are loaded: the bottom line, then the corner, line and vertical-line images for
    // the target marker, then the same three for the help marker.
    writeMarkerImages(mDir, "img");
    gPicturePair.setGameImgPath("img");
    const MarkerImages target = gPicturePair.targetMarker();
    const MarkerImages help = gPicturePair.helpMarker();
    ASSERT_NE(gPicturePair.bottomLine(), nullptr);
    EXPECT_EQ(gPicturePair.bottomLine()->w, 240);
    for (SDL_Surface* s :
         {target.corner, target.line, target.vline, help.corner, help.line, help.vline}) {
        EXPECT_NE(s, nullptr);
    }
    EXPECT_EQ(target.line->w, 40);
    EXPECT_EQ(help.vline->h, 40);

    // A directory without "target_vline.png": the first three load, the fourth is empty,
    // the help images keep what they held.
    writeMarkerImages(mDir, "other");
    std::filesystem::remove(mDir.path("other/target_vline.png"));
    // target_line is rewritten 60 wide, so the width below proves the second call really reloaded
    // it.
    writeSolidPicture(mDir, "other/target_line.png", 60, 2, kTargetLine);
    // Loading stops at the missing target_vline. The target images before it are replaced, that
    // one is left empty, and the three help images keep what they held.
    gPicturePair.setGameImgPath("other");
    EXPECT_EQ(gPicturePair.targetMarker().line->w, 60);
    EXPECT_EQ(gPicturePair.targetMarker().vline, nullptr);
    EXPECT_EQ(gPicturePair.helpMarker().corner, help.corner);
    EXPECT_EQ(gPicturePair.helpMarker().vline, help.vline);

    gPicturePair.setGameImgPath(nullptr);
    EXPECT_EQ(gPicturePair.targetMarker().line->w, 60);
    // With no such directory the bottom line fails first and is left empty. Nothing after it is
    // touched.
    gPicturePair.setGameImgPath("missing");
    EXPECT_EQ(gPicturePair.bottomLine(), nullptr);
    EXPECT_EQ(gPicturePair.targetMarker().line->w, 60);
    // A 400-character directory leaves the target marker as it was.
    gPicturePair.setGameImgPath(std::string(400, 'd').c_str());
    EXPECT_EQ(gPicturePair.targetMarker().line->w, 60);
}

TEST_F(PicturePairTest, ANewWidgetBlanksThePairButKeepsMarkersAndRegions) {
    writeMarkerImages(mDir, "img");
    gPicturePair.setGameImgPath("img");
    loadWith({region(1, 2, 3, 4)});
    gPicturePair.setDebugMode(true);
    // In debug mode this tap, away from the region, counts as a miss, and lastMiss is set to 7000.
    gPicturePair.tap(200, 150, 240, 160, 7000);
    ASSERT_EQ(gPicturePair.lastMiss(), 7000u);

    // Clears the pictures, the bottom line, lastMiss and debug mode. The marker images and
    // gDiffRegions are left as they were.
    gPicturePair.resetForNewWidget();
    EXPECT_FALSE(gPicturePair.hasPictures());
    EXPECT_EQ(gPicturePair.picture(), nullptr);
    EXPECT_EQ(gPicturePair.bottomLine(), nullptr);
    EXPECT_NE(gPicturePair.targetMarker().corner, nullptr);
    EXPECT_NE(gPicturePair.helpMarker().line, nullptr);
    EXPECT_EQ(gPicturePair.lastMiss(), 0u);
    EXPECT_FALSE(gPicturePair.debugMode());
    EXPECT_EQ(describeRegions(gDiffRegions), "(1,2,3,4)");
}

}  // namespace
