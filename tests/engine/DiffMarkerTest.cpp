/*
 * Tests DiffMarker, which computes a frame around a region and draws it from a corner image cut
 * into four quarters, plus a horizontal and a vertical edge image. The fixture paints a background
 * on a 320 x 240 screen and keeps a copy of it. Each test paints the pieces it expects onto that
 * copy with expectFrame, then compares the two surfaces pixel by pixel.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "GameTestSupport.h"
#include "SdlTestSupport.h"
#include "game/DiffMarker.h"

namespace {

// Any pixel that the marker does not draw must still hold this colour after drawing.
constexpr Uint32 kBackground = 0x202020;

class DiffMarkerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mScreen = startVideo(320, 240, 32);
        ASSERT_NE(mScreen, nullptr) << SDL_GetError();
        fillRect(mScreen, 0, 0, 320, 240, kBackground);
        // An 8 x 8 corner image with a different colour in each 4 x 4 quarter, so that a test can
        // see which quarter landed at which corner of the frame.
        SDL_Surface* corner = makePicture(8, 8);
        fillRect(corner, 0, 0, 4, 4, kTargetQuarters[0]);
        fillRect(corner, 4, 0, 4, 4, kTargetQuarters[1]);
        fillRect(corner, 0, 4, 4, 4, kTargetQuarters[2]);
        fillRect(corner, 4, 4, 4, 4, kTargetQuarters[3]);
        mCorner = displayed(corner);
        mLine = solid(40, 2, kTargetLine);
        mVline = solid(2, 40, kTargetVline);
        // Taken after the background fill and before any drawing; tests add their expected pieces
        // to this copy only.
        mExpected = copySurface(mScreen);
    }
    void TearDown() override {
        for (SDL_Surface* s : {mCorner, mLine, mVline, mExpected}) {
            SDL_FreeSurface(s);
        }
        // Video is shut down after each test because SetUp starts it again.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The picture in the display format with alpha, as the game loads its images.
    static SDL_Surface* displayed(SDL_Surface* picture) {
        SDL_Surface* converted = SDL_DisplayFormatAlpha(picture);
        SDL_FreeSurface(picture);
        return converted;
    }

    static SDL_Surface* solid(int w, int h, Uint32 rgb) {
        SDL_Surface* s = makePicture(w, h);
        fillRect(s, 0, 0, w, h, rgb);
        return displayed(s);
    }

    // The corner, horizontal and vertical images, in the order that draw takes them.
    MarkerImages kind() const { return {mCorner, mLine, mVline}; }

    // The pieces of a marker with 8 x 8 corners and 2-pixel edges on the frame (x, y, w, h),
    // edges across and down pixels long, onto the expected screen.
    void expectFrame(int x, int y, int w, int h, int across, int down) {
        fillRect(mExpected, x, y, 4, 4, kTargetQuarters[0]);
        fillRect(mExpected, x + w - 4, y, 4, 4, kTargetQuarters[1]);
        fillRect(mExpected, x, y + h - 4, 4, 4, kTargetQuarters[2]);
        fillRect(mExpected, x + w - 4, y + h - 4, 4, 4, kTargetQuarters[3]);
        // Edges start 4 pixels in, after the corner quarters. For a frame 30 wide with full-length
        // images, across is 30 - 8 = 22.
        fillRect(mExpected, x + 4, y, across, 2, kTargetLine);
        fillRect(mExpected, x + 4, y + h - 2, across, 2, kTargetLine);
        fillRect(mExpected, x, y + 4, 2, down, kTargetVline);
        fillRect(mExpected, x + w - 2, y + 4, 2, down, kTargetVline);
    }

    SDL_Surface* mScreen = nullptr;
    SDL_Surface* mCorner = nullptr;
    SDL_Surface* mLine = nullptr;
    SDL_Surface* mVline = nullptr;
    SDL_Surface* mExpected = nullptr;
    const SDL_Rect mWhole{0, 0, 320, 240};
};

// The region's centre is (100 + 6/2, 100 + 4/2) = (103, 102). A 30-pixel frame centred there
// starts at 103 - 15 = 88 and 102 - 15 = 87.
TEST_F(DiffMarkerTest, ASmallRegionGetsAThirtyPixelFrameCentredOnIt) {
    const DiffMarker::Frame f = DiffMarker::frame(100, 100, 6, 4, 2, 2, mWhole);
    EXPECT_EQ(f.x, 88);
    EXPECT_EQ(f.y, 87);
    EXPECT_EQ(f.w, 30);
    EXPECT_EQ(f.h, 30);
    // Region centre (103, 102) is the frame's centre.
    EXPECT_EQ(f.x + f.w / 2, 103);
    EXPECT_EQ(f.y + f.h / 2, 102);

    DiffMarker::draw(mScreen, mWhole, kind(), mCorner, 100, 100, 6, 4);
    expectFrame(88, 87, 30, 30, 22, 22);
    EXPECT_EQ(firstDifference(mScreen, mExpected), "");
}

// Here the frame lies 2 pixels outside each side of the region: 34 + 4 = 38 wide and 30 + 4 = 34
// high, starting at (48, 58).
TEST_F(DiffMarkerTest, ALargeRegionIsFramedJustOutsideItsEdges) {
    const DiffMarker::Frame f = DiffMarker::frame(50, 60, 34, 30, 2, 2, mWhole);
    EXPECT_EQ(f.x, 48);
    EXPECT_EQ(f.y, 58);
    EXPECT_EQ(f.w, 38);
    EXPECT_EQ(f.h, 34);
    DiffMarker::draw(mScreen, mWhole, kind(), mCorner, 50, 60, 34, 30);
    expectFrame(48, 58, 38, 34, 30, 26);
    EXPECT_EQ(firstDifference(mScreen, mExpected), "");
}

// The frame that would start at (88, 87) is moved in to the area's corner (95, 95), while its
// right and bottom edges stay at 118 and 117, which gives 23 x 22. The second frame is kept inside
// the area's far corner.
TEST_F(DiffMarkerTest, TheFrameIsClampedToTheVisibleArea) {
    const SDL_Rect area{95, 95, 100, 100};
    const DiffMarker::Frame f = DiffMarker::frame(100, 100, 6, 4, 2, 2, area);
    EXPECT_EQ(f.x, 95);
    EXPECT_EQ(f.y, 95);
    EXPECT_EQ(f.w, 23);
    EXPECT_EQ(f.h, 22);
    const DiffMarker::Frame g = DiffMarker::frame(180, 190, 20, 20, 2, 2, area);
    EXPECT_EQ(g.x + g.w, 195);
    EXPECT_EQ(g.y + g.h, 195);

    // The screen is clipped to the area as well, so the expected picture holds only what falls
    // inside it.
    SDL_Rect clip = area;
    SDL_SetClipRect(mScreen, &clip);
    DiffMarker::draw(mScreen, area, kind(), mCorner, 100, 100, 6, 4);
    SDL_SetClipRect(mScreen, nullptr);
    expectFrame(95, 95, 23, 22, 15, 14);
    EXPECT_EQ(firstDifference(mScreen, mExpected), "");
}

// Edge images of 5 and 3 pixels are drawn once at their own length, and the rest of each edge
// stays background.
TEST_F(DiffMarkerTest, ShortEdgeImagesAreDrawnAsLongAsTheyAre) {
    SDL_Surface* line = solid(5, 2, kTargetLine);
    SDL_Surface* vline = solid(2, 3, kTargetVline);
    DiffMarker::draw(mScreen, mWhole, {mCorner, line, vline}, mCorner, 100, 100, 6, 4);
    expectFrame(88, 87, 30, 30, 5, 3);
    EXPECT_EQ(firstDifference(mScreen, mExpected), "");

    // Corner pieces larger than the corner image itself read only the image.
    SDL_Surface* tiny = solid(2, 2, kTargetQuarters[0]);
    fillRect(mScreen, 0, 0, 320, 240, kBackground);
    DiffMarker::draw(mScreen, mWhole, {tiny, line, vline}, mCorner, 100, 100, 6, 4);
    EXPECT_TRUE(isColour(mScreen, 88, 87, kTargetQuarters[0]));
    // (90, 89) lies inside the top-left 4 x 4 quarter but outside the 2 x 2 tiny image, so it must
    // keep the background.
    EXPECT_TRUE(isColour(mScreen, 90, 89, kBackground));
    for (SDL_Surface* s : {line, vline, tiny}) {
        SDL_FreeSurface(s);
    }
}

// A null corner image, a null edge image, a null fourth argument or a null screen each make draw
// do nothing, so the screen still equals the untouched copy.
TEST_F(DiffMarkerTest, AMissingImageDrawsNoMarker) {
    const MarkerImages kinds[] = {
        {nullptr, mLine, mVline}, {mCorner, nullptr, mVline}, {mCorner, mLine, nullptr}};
    for (const MarkerImages& k : kinds) {
        DiffMarker::draw(mScreen, mWhole, k, mCorner, 100, 100, 6, 4);
    }
    DiffMarker::draw(mScreen, mWhole, kind(), nullptr, 100, 100, 6, 4);
    DiffMarker::draw(nullptr, mWhole, kind(), mCorner, 100, 100, 6, 4);
    EXPECT_EQ(firstDifference(mScreen, mExpected), "");
}

}  // namespace
