/*
 * Draws gPicturePair onto a 320 x 240 test screen and compares every pixel with an expected
 * surface painted independently. SetUp writes a 240 x 160 pattern picture, its differing copy, a
 * difference file of ten 12 x 9 regions and the marker images, then loads the pair. The View
 * helpers work out where the picture lands in a drawing area and which part of it shows;
 * expectPicture paints the plain or pasted picture into mExpected, and expectBottomLine and
 * expectMarker add the line and the marker frames under the area's clip. The tests vary the area,
 * the region states, misses and debug mode, and count how often the difference view is composed.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "game/DiffMarker.h"
#include "game/DiffRegion.h"
#include "game/PicturePair.h"

namespace {

// The screen colour outside the view; tests check it to see that nothing was drawn there.
constexpr Uint32 kBackground = 0x202020;
constexpr Uint32 kQuiet = 1000;  // a clock tick long after the last miss (0)

// Placement of the picture for one drawing area: area is what may be painted, left and top are the
// first picture column and row shown, and vw x vh is the visible size.
struct View {
    SDL_Rect area;
    int ox;  // where the picture's point (left, top) is drawn
    int oy;
    int left;
    int top;
    int vw;
    int vh;
};

class PicturePairDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mScreen = startVideo(320, 240, 32);
        ASSERT_NE(mScreen, nullptr) << SDL_GetError();
        // The pair and the region list are globals, so each test first empties what an earlier
        // test left.
        gPicturePair.releaseAll();
        gDiffRegions.clear();
        writePatternPicture(mDir, "pics/a.png", 240, 160, kPlainBlue);
        writePatternPicture(mDir, "pics/a_diff.png", 240, 160, kDiffBlue);
        std::vector<SDL_Rect> ten;
        // Region i lies at (5 + 23i, 8 + 14i), so region 4 is at (97, 64), the region the tap test
        // uses.
        for (int i = 0; i < 10; ++i) {
            ten.push_back(
                {static_cast<Sint16>(5 + i * 23), static_cast<Sint16>(8 + i * 14), 12, 9});
        }
        mDir.write("pics/a.xml", diffFile(ten));
        writeMarkerImages(mDir, "img");
        gPicturePair.setGameImgPath("img");
        // setPic also reads pics/a.xml beside the picture, as the count of ten regions checked
        // next shows.
        ASSERT_TRUE(gPicturePair.setPic("pics/a.png", 160));
        ASSERT_EQ(gDiffRegions.size(), 10u);
        clear(mScreen);
        // mExpected starts as a copy of the cleared screen, so anything a test does not paint is
        // expected to stay background.
        mExpected = copySurface(mScreen);
    }
    void TearDown() override {
        SDL_FreeSurface(mExpected);
        gPicturePair.releaseAll();
        gDiffRegions.clear();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static void clear(SDL_Surface* s) { fillRect(s, 0, 0, s->w, s->h, kBackground); }

    // The picture of 240 x 160 centred in area (cropped equally where it is larger).
    static View viewOf(const SDL_Rect& area, int jitter = 0) {
        // The visible size is at most the picture's 240 x 160; left and top crop equally from both
        // sides, so an area 200 wide shows picture columns 20 to 219.
        View v{area, 0, 0, 0, 0, std::min<int>(area.w, 240), std::min<int>(area.h, 160)};
        v.left = 240 >= area.w ? (240 - area.w) / 2 : 0;
        v.top = 160 >= area.h ? (160 - area.h) / 2 : 0;
        // A larger area centres the picture: a width of 320 gives ox = 0 + (320 - 240) / 2 = 40.
        // jitter shifts only x, as the tremble after a miss does.
        v.ox = area.x + (area.w - v.vw) / 2 + jitter;
        v.oy = area.y + (area.h - v.vh) / 2;
        return v;
    }

    // Half-open: the right and bottom edges rx + rw and ry + rh count as outside.
    static bool inside(int x, int y, int rx, int ry, int rw, int rh) {
        return x >= rx && x < rx + rw && y >= ry && y < ry + rh;
    }

    // Paints onto mExpected the picture as the view shows it, with the differences of the
    // listed regions pasted in when pasted is set.
    void expectPicture(const View& v, bool pasted) {
        // Walks every screen point of the area and maps it to the picture point (px, py); only
        // points the picture covers are painted.
        SDL_LockSurface(mExpected);
        for (int sy = v.area.y; sy < v.area.y + v.area.h; ++sy) {
            for (int sx = v.area.x; sx < v.area.x + v.area.w; ++sx) {
                const int px = sx - v.ox + v.left;
                const int py = sy - v.oy + v.top;
                // A point is painted if it lies in the view or in a pasted region within the
                // picture; every other point keeps what mExpected already holds.
                bool shown = inside(sx, sy, v.ox, v.oy, v.vw, v.vh);
                Uint8 blue = kPlainBlue;
                if (pasted && inside(px, py, 0, 0, 240, 160)) {
                    for (const DiffRegion& r : gDiffRegions) {
                        if (inside(px, py, r.x, r.y, r.w, r.h)) {
                            shown = true;
                            blue = kDiffBlue;
                        }
                    }
                }
                if (shown) {
                    const Uint32 rgb = patternColour(px, py, blue);
                    // Rows are pitch bytes apart, so the row is found in bytes before indexing by
                    // x in 32-bit pixels.
                    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(mExpected->pixels) +
                                                          sy * mExpected->pitch);
                    row[sx] = SDL_MapRGB(mExpected->format, static_cast<Uint8>(rgb >> 16),
                                         static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb));
                }
            }
        }
        SDL_UnlockSurface(mExpected);
    }

    void expectBottomLine(const View& v) {
        SDL_Rect clip = v.area;
        SDL_SetClipRect(mExpected, &clip);
        // The line is 4 pixels high at the bottom of the view and 240 wide from ox; the clip cuts
        // it to the area when the picture is cropped.
        fillRect(mExpected, v.ox, v.oy + v.vh - 4, 240, 4, kBottomLine);
        SDL_SetClipRect(mExpected, nullptr);
    }

    void expectMarker(const View& v, const DiffRegion& r, const MarkerImages& kind) {
        SDL_Rect clip = v.area;
        SDL_SetClipRect(mExpected, &clip);
        // The region is placed on screen as the view places the picture: ox - left + r.x, so
        // region 4 in the 200 x 100 area at x 50 lands at 50 - 20 + 97 = 127.
        DiffMarker::draw(mExpected, v.area, kind, gPicturePair.targetMarker().corner,
                         v.ox - v.left + r.x, v.oy - v.top + r.y, r.w, r.h);
        SDL_SetClipRect(mExpected, nullptr);
    }

    TempAppDir mDir;
    SDL_Surface* mScreen = nullptr;
    SDL_Surface* mExpected = nullptr;
};

// The main widget is expected to ignore the found and hinted states: no pasting and no markers.
TEST_F(PicturePairDrawTest, TheMainWidgetShowsThePlainPictureAndItsBottomLine) {
    gDiffRegions[2].found = true;
    gDiffRegions[3].hinted = true;
    const SDL_Rect area{40, 40, 240, 160};
    gPicturePair.draw(mScreen, area, true, kQuiet);
    const View v = viewOf(area);
    expectPicture(v, false);
    expectBottomLine(v);
    EXPECT_EQ(firstDifference(mScreen, mExpected), "");
    // The area's corner shows picture point (0, 0), and its far corner (279, 199), which is 40 +
    // 239 and 40 + 159, shows the bottom line.
    EXPECT_TRUE(isColour(mScreen, 40, 40, patternColour(0, 0, kPlainBlue)));
    EXPECT_TRUE(isColour(mScreen, 279, 199, kBottomLine));
}

TEST_F(PicturePairDrawTest, TheOtherWidgetPastesInOnlyTheRegionsLeft) {
    // The fixed seed before setDiffNumber makes the same three regions remain on every run.
    std::srand(3);
    gPicturePair.setDiffNumber(3);
    ASSERT_EQ(gDiffRegions.size(), 3u);
    const SDL_Rect area{0, 0, 320, 240};  // larger than the picture: centred at (40, 40)
    gPicturePair.draw(mScreen, area, false, kQuiet);
    const View v = viewOf(area);
    ASSERT_EQ(v.ox, 40);
    ASSERT_EQ(v.oy, 40);
    expectPicture(v, true);
    expectBottomLine(v);
    EXPECT_EQ(firstDifference(mScreen, mExpected), "");
    const DiffRegion& r = gDiffRegions[0];
    EXPECT_TRUE(isColour(mScreen, 40 + r.x, 40 + r.y, patternColour(r.x, r.y, kDiffBlue)));
    // The pixel just left of the region keeps the plain shade, so pasting stops at the region's
    // edge.
    EXPECT_TRUE(isColour(mScreen, 40 + r.x - 1, 40 + r.y, patternColour(r.x - 1, r.y, kPlainBlue)));
}

TEST_F(PicturePairDrawTest, APictureLargerThanTheAreaShowsItsMiddleWhereTapsLand) {
    const SDL_Rect area{50, 60, 200, 100};
    gPicturePair.draw(mScreen, area, false, kQuiet);
    const View v = viewOf(area);
    ASSERT_EQ(v.left, 20);
    ASSERT_EQ(v.top, 30);
    expectPicture(v, true);
    expectBottomLine(v);
    EXPECT_EQ(firstDifference(mScreen, mExpected), "");

    // Region 4 (97, 64, 12, 9) is drawn from the screen point (127, 94). The widget is the
    // area, so a tap on the region's middle (133, 98) is at (83, 38) in the widget, which
    // finds that region (region 3 ends more than 15 pixels to the left of it).
    const DiffRegion r = gDiffRegions[4];
    const int sx = v.ox - v.left + r.x;
    const int sy = v.oy - v.top + r.y;
    ASSERT_EQ(sx, 127);
    ASSERT_EQ(sy, 94);
    EXPECT_TRUE(isColour(mScreen, sx + 6, sy + 4, patternColour(r.x + 6, r.y + 4, kDiffBlue)));
    EXPECT_EQ(gPicturePair.tap(sx + 6 - area.x, sy + 4 - area.y, area.w, area.h, kQuiet),
              TapOutcome::Hit);
    EXPECT_TRUE(gDiffRegions[4].found);
}

TEST_F(PicturePairDrawTest, MarkersFrameFoundAndHintedRegions) {
    gDiffRegions[1].found = true;
    gDiffRegions[6].hinted = true;
    const SDL_Rect area{40, 40, 240, 160};
    gPicturePair.draw(mScreen, area, false, kQuiet);
    const View v = viewOf(area);
    expectPicture(v, true);
    expectMarker(v, gDiffRegions[1], gPicturePair.targetMarker());
    expectMarker(v, gDiffRegions[6], gPicturePair.helpMarker());
    expectBottomLine(v);
    EXPECT_EQ(firstDifference(mScreen, mExpected), "");
    // Region 1 (28, 22, 12, 9) on the screen at (68, 62): a 30 x 30 frame from (59, 51).
    EXPECT_TRUE(isColour(mScreen, 59, 51, kTargetQuarters[0]));
    EXPECT_TRUE(isColour(mScreen, 88, 80, kTargetQuarters[3]));
    EXPECT_TRUE(isColour(mScreen, 63, 51, kTargetLine));
    // Region 6 (143, 92, 12, 9) at (183, 132): frame from (174, 121).
    EXPECT_TRUE(isColour(mScreen, 174, 121, kHelpQuarters[0]));
    EXPECT_TRUE(isColour(mScreen, 174, 126, kHelpVline));

    // Debug shows every region with the found marker.
    gPicturePair.setDebugMode(true);
    clear(mScreen);
    clear(mExpected);
    gPicturePair.draw(mScreen, area, false, kQuiet);
    expectPicture(v, true);
    for (const DiffRegion& r : gDiffRegions) {
        expectMarker(v, r, gPicturePair.targetMarker());
    }
    expectBottomLine(v);
    EXPECT_EQ(firstDifference(mScreen, mExpected), "");
    EXPECT_TRUE(isColour(mScreen, 174, 121, kTargetQuarters[0]));
}

TEST_F(PicturePairDrawTest, MarkersAreCroppedToTheArea) {
    gDiffRegions[0] = DiffRegion{false, true, 0, 0, 6, 4};
    const SDL_Rect area{40, 40, 240, 160};
    gPicturePair.draw(mScreen, area, false, kQuiet);
    const View v = viewOf(area);
    expectPicture(v, true);
    expectMarker(v, gDiffRegions[0], gPicturePair.targetMarker());
    expectBottomLine(v);
    EXPECT_EQ(firstDifference(mScreen, mExpected), "");
    // The frame (28, 27, 30, 30) starts at the area's corner instead.
    EXPECT_TRUE(isColour(mScreen, 40, 40, kTargetQuarters[0]));
    // The pixels just outside the area's corner stay background, so the marker is cut on both
    // sides.
    EXPECT_TRUE(isColour(mScreen, 39, 40, kBackground));
    EXPECT_TRUE(isColour(mScreen, 40, 39, kBackground));
}

// A miss at clock 5000 makes the view tremble until just before 5200: at 5199 the view is shifted
// by rand() % 10 - 1, so by -1 to 8 pixels, and at 5200 it is back in place.
TEST_F(PicturePairDrawTest, BothPicturesTrembleForAWhileAfterAMiss) {
    const SDL_Rect area{0, 0, 320, 240};
    ASSERT_EQ(gPicturePair.tap(239, 0, 240, 160, 5000), TapOutcome::Miss);
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        std::srand(seed);
        const int jitter = std::rand() % 10 - 1;
        // The seed is set again after computing the jitter, so draw starts from the same point of
        // the rand sequence.
        std::srand(seed);
        clear(mScreen);
        clear(mExpected);
        // Even seeds draw the main widget and odd seeds the other, so both kinds are shown to
        // tremble.
        gPicturePair.draw(mScreen, area, seed % 2 == 0, 5199);
        const View v = viewOf(area, jitter);
        expectPicture(v, seed % 2 != 0);
        expectBottomLine(v);
        EXPECT_EQ(firstDifference(mScreen, mExpected), "") << "jitter " << jitter;
    }
    clear(mScreen);
    clear(mExpected);
    gPicturePair.draw(mScreen, area, false, 5200);
    const View v = viewOf(area);
    expectPicture(v, true);
    expectBottomLine(v);
    EXPECT_EQ(firstDifference(mScreen, mExpected), "");
}

TEST_F(PicturePairDrawTest, NothingIsDrawnWithoutThePictures) {
    // After resetForNewWidget the pair has no pictures, so both draws must leave the cleared
    // screen untouched.
    gPicturePair.resetForNewWidget();
    gPicturePair.draw(mScreen, {0, 0, 320, 240}, false, kQuiet);
    gPicturePair.draw(mScreen, {0, 0, 320, 240}, true, kQuiet);
    EXPECT_EQ(firstDifference(mScreen, mExpected), "");
}

TEST_F(PicturePairDrawTest, RegionsOutsideThePictureReadNothingOutsideIt) {
    // Regions partly or wholly outside the picture, down to the Sint16 and Uint16 extremes, must
    // paste and mark only what lies in the picture and the area.
    gDiffRegions = {DiffRegion{false, true, -50, -50, 100, 100},
                    DiffRegion{false, false, 230, 150, 65535, 65535},
                    DiffRegion{true, false, -32768, 32767, 65535, 10},
                    DiffRegion{false, true, 32767, -32768, 65535, 65535}};
    const SDL_Rect area{40, 40, 240, 160};
    gPicturePair.draw(mScreen, area, false, kQuiet);
    const View v = viewOf(area);
    expectPicture(v, true);
    for (const DiffRegion& r : gDiffRegions) {
        if (r.found || r.hinted) {
            expectMarker(v, r, r.found ? gPicturePair.targetMarker() : gPicturePair.helpMarker());
        }
    }
    expectBottomLine(v);
    EXPECT_EQ(firstDifference(mScreen, mExpected), "");
}

TEST_F(PicturePairDrawTest, TheTargetsClipRectangleLimitsTheDrawingAndIsKept) {
    // draw limits itself to the screen's narrower clip rectangle and must leave that rectangle as
    // it found it, (0, 0, 100, 100).
    SDL_Rect narrow{0, 0, 100, 100};
    SDL_SetClipRect(mScreen, &narrow);
    const SDL_Rect area{40, 40, 240, 160};
    gPicturePair.draw(mScreen, area, false, kQuiet);
    SDL_Rect after;
    SDL_GetClipRect(mScreen, &after);
    EXPECT_EQ(after.x, 0);
    EXPECT_EQ(after.w, 100);
    EXPECT_EQ(after.h, 100);
    SDL_SetClipRect(mScreen, nullptr);
    // Only the part of the view inside (0, 0, 100, 100) is drawn.
    View v = viewOf(area);
    // The area cut by the clip runs from 40 to 99 on each axis, 60 x 60.
    v.area = {40, 40, 60, 60};
    expectPicture(v, true);
    EXPECT_EQ(firstDifference(mScreen, mExpected), "");
}

}  // namespace

// The pasted view with its markers is expected to be composed once and then redrawn unchanged, so
// viewsComposed rises once per change of the regions, not once per frame.
TEST_F(PicturePairDrawTest, TheDifferenceViewIsComposedOnceUntilARegionChanges) {
    gDiffRegions[1].found = true;
    gDiffRegions[3].found = true;
    gDiffRegions[6].hinted = true;
    const SDL_Rect area{40, 40, 240, 160};
    const View v = viewOf(area);
    const long before = gPicturePair.viewsComposed();
    // Draws three frames at successive clock times, checks each one pixel for pixel, then checks
    // the count of compositions made since before.
    const auto expectFrames = [&](long composed) {
        clear(mExpected);
        expectPicture(v, true);
        for (const DiffRegion& r : gDiffRegions) {
            if (r.found || r.hinted) {
                expectMarker(v, r,
                             r.found ? gPicturePair.targetMarker() : gPicturePair.helpMarker());
            }
        }
        expectBottomLine(v);
        for (int frame = 0; frame < 3; ++frame) {
            clear(mScreen);
            gPicturePair.draw(mScreen, area, false, kQuiet + frame);
            EXPECT_EQ(firstDifference(mScreen, mExpected), "") << "frame " << frame;
        }
        EXPECT_EQ(gPicturePair.viewsComposed() - before, composed);
    };
    expectFrames(1);
    gDiffRegions[4].found = true;
    expectFrames(2);
    // help hints a region, region 0 here, which counts as a change and composes the view again.
    gPicturePair.help();  // region 0
    expectFrames(3);
    // The main widget draws no view; a trembling view is drawn directly.
    gPicturePair.draw(mScreen, area, true, kQuiet);
    ASSERT_EQ(gPicturePair.tap(239, 0, 240, 160, 5000), TapOutcome::Miss);
    gPicturePair.draw(mScreen, area, false, 5000);
    EXPECT_EQ(gPicturePair.viewsComposed() - before, 3);
    // A new picture composes again.
    ASSERT_TRUE(gPicturePair.setPic("pics/a.png", 160));
    gDiffRegions[2].found = true;
    gPicturePair.draw(mScreen, area, false, kQuiet);
    EXPECT_EQ(gPicturePair.viewsComposed() - before, 4);
}
