// Drawing sprite frames: the direct way (a blit of the frame's rectangle), the zoom cache,
// rotation with its cache and the placement of rotated images, key colours and opacity.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_rotozoom.h>

#include <memory>
#include <string>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "sprites/SpriteAction.h"
#include "sprites/SpriteDef.h"
#include "sprites/SpriteInstance.h"
#include "sprites/SpriteManager.h"
#include "sprites/SpritePicture.h"
#include "sprites/SpriteTransform.h"

namespace {

constexpr Uint32 kBackground = 0x404040;

// 32 x 16: frame A at (0, 0), 16 x 8 in quadrants red, green (top), blue, white (bottom);
// frame B at (16, 0), yellow with a black 4 x 4 block at (6, 2); cyan below both.
SDL_Surface* quadPicture() {
    SDL_Surface* s = makePicture(32, 16);
    fillRect(s, 0, 0, 8, 4, kRed);
    fillRect(s, 8, 0, 8, 4, kGreen);
    fillRect(s, 0, 4, 8, 4, kBlue);
    fillRect(s, 8, 4, 8, 4, kWhite);
    fillRect(s, 16, 0, 16, 8, kYellow);
    fillRect(s, 22, 2, 4, 4, 0x000000);
    fillRect(s, 0, 8, 32, 8, kCyan);
    return s;
}

const char* kSheet = R"(<Game><Sprites>
  <q name="q" pic="img/quad.png" w="16" h="8">
    <a name="a" fps="10">
      <f x="0" y="0" w="16" h="8"/>
      <f x="16" y="0" w="16" h="8" offsetx="3" offsety="-2"/>
      <f x="-4" y="-2" w="16" h="8"/>
      <f x="30" y="14" w="100" h="100"/>
    </a>
  </q>
  <k name="k" pic="img/quad.png" key_color="ff0000" w="16" h="8">
    <a name="a" fps="1"><f w="16" h="8"/></a>
  </k>
  <h name="h" pic="img/half.png" alpha_channel="1">
    <a name="a" fps="1"><f/></a>
  </h>
</Sprites></Game>)";

class SpriteTransformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mScreen = startVideo(64, 64, 16);
        ASSERT_NE(mScreen, nullptr) << SDL_GetError();
        SDL_Surface* quad = quadPicture();
        mDir.writePicture("img/quad.png", quad);
        SDL_FreeSurface(quad);
        SDL_Surface* half = makePicture(4, 4);
        fillRect(half, 0, 0, 4, 4, kRed, 128);
        mDir.writePicture("img/half.png", half);
        SDL_FreeSurface(half);
        mDir.write("sheet.xml", kSheet);
        ASSERT_TRUE(mManager.loadXml("sheet.xml", true));
        mAction = mManager.findSprite("q")->findAction("a");
        ASSERT_NE(mAction, nullptr);
        clear();
    }
    void TearDown() override {
        SDL_FreeSurface(mExpected);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void clear() { fillRect(mScreen, 0, 0, mScreen->w, mScreen->h, kBackground); }

    // A copy of the cleared screen to build the expected picture on.
    SDL_Surface* expected() {
        SDL_FreeSurface(mExpected);
        mExpected = SDL_ConvertSurface(mScreen, mScreen->format, SDL_SWSURFACE);
        fillRect(mExpected, 0, 0, mExpected->w, mExpected->h, kBackground);
        return mExpected;
    }

    static void blitAt(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target, int x, int y) {
        SDL_Rect to{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
        SDL_BlitSurface(source, from, target, &to);
    }

    // The four quadrant colours of frame A drawn rotated, sampled at the given points.
    void expectQuadrants(int rx, int ry, int gx, int gy, int bx, int by, int wx, int wy) {
        EXPECT_TRUE(isColour(mScreen, rx, ry, kRed)) << colourText(mScreen, rx, ry);
        EXPECT_TRUE(isColour(mScreen, gx, gy, kGreen)) << colourText(mScreen, gx, gy);
        EXPECT_TRUE(isColour(mScreen, bx, by, kBlue)) << colourText(mScreen, bx, by);
        EXPECT_TRUE(isColour(mScreen, wx, wy, kWhite)) << colourText(mScreen, wx, wy);
    }

    SDL_Surface* picture() { return mAction->picture()->surface(); }

    SDL_Surface* mScreen = nullptr;
    SDL_Surface* mExpected = nullptr;
    TempAppDir mDir;
    SpriteManager mManager;
    SpriteAction* mAction = nullptr;
};

}  // namespace

TEST_F(SpriteTransformTest, UnrotatedFramesAreTheirRectangleAtTheOffsetPosition) {
    // Frame 0 at (10, 20), frame 1 with its offset, frame 2 partly outside the picture, frame
    // 3 mostly outside: each clipped to the picture as SDL clips the same blit.
    mAction->drawActionFrame(mScreen, 0, 10, 20, 0.0f, 255);
    mAction->drawActionFrame(mScreen, 1, 40, 20, 0.0f, 255);
    mAction->drawActionFrame(mScreen, 2, 10, 40, 0.0f, 255);
    mAction->drawActionFrame(mScreen, 3, 40, 40, 0.0f, 128);  // opacity is not used here
    SDL_Surface* want = expected();
    SDL_Rect a{0, 0, 16, 8};
    SDL_Rect b{16, 0, 16, 8};
    SDL_Rect c{-4, -2, 16, 8};
    SDL_Rect d{30, 14, 100, 100};
    blitAt(picture(), &a, want, 10, 20);
    blitAt(picture(), &b, want, 43, 18);
    blitAt(picture(), &c, want, 10, 40);
    blitAt(picture(), &d, want, 40, 40);
    EXPECT_EQ(firstDifference(mScreen, want), "");
    EXPECT_TRUE(isColour(mScreen, 10, 20, kRed));
    // Frame 2 starts 4, 2 outside the picture: the picture's corner lands at (14, 42).
    EXPECT_TRUE(isColour(mScreen, 14, 42, kRed));
    EXPECT_TRUE(isColour(mScreen, 14 + 9, 42 + 5, kWhite));
    EXPECT_TRUE(isColour(mScreen, 13, 42, kBackground));
    EXPECT_TRUE(isColour(mScreen, 49, 22, 0x000000));  // black is drawn
    EXPECT_TRUE(isColour(mScreen, 41, 41, kCyan));
    EXPECT_TRUE(isColour(mScreen, 42, 41, kBackground));

    // Indices outside the action, and a released picture, draw nothing.
    clear();
    mAction->drawActionFrame(mScreen, -1, 10, 20, 0.0f, 255);
    mAction->drawActionFrame(mScreen, 4, 10, 20, 0.0f, 255);
    mAction->drawActionFrame(mScreen, 0, 10, 20, 45.0f, 255);
    mAction->drawActionFrame(nullptr, 0, 10, 20, 0.0f, 255);
    mManager.freeImage("q");
    clear();
    mAction->drawActionFrame(mScreen, 0, 10, 20, 0.0f, 255);
    EXPECT_EQ(firstDifference(mScreen, expected()), "");
}

TEST_F(SpriteTransformTest, PictureKeyColourAndAlphaApplyOnTheDirectWay) {
    SpriteAction* keyed = mManager.findSprite("k")->findAction("a");
    keyed->drawActionFrame(mScreen, 0, 10, 10, 0.0f, 255);
    EXPECT_TRUE(isColour(mScreen, 12, 12, kBackground));  // red is the key colour
    EXPECT_TRUE(isColour(mScreen, 20, 12, kGreen));

    SpriteAction* half = mManager.findSprite("h")->findAction("a");
    half->drawActionFrame(mScreen, 0, 40, 10, 0.0f, 255);
    SDL_Surface* want = expected();
    SDL_Rect all{0, 0, 4, 4};
    blitAt(half->picture()->surface(), &all, want, 40, 10);
    EXPECT_EQ(pixelAt(mScreen, 41, 11), pixelAt(want, 41, 11));
    EXPECT_FALSE(isColour(mScreen, 41, 11, kRed));
    EXPECT_FALSE(isColour(mScreen, 41, 11, kBackground));
}

TEST_F(SpriteTransformTest, ZoomCacheScalesFramesButNotOffsets) {
    // Two across, one down.
    mAction->zoomFrames(2.0, 1.0);
    ASSERT_EQ(mAction->zoomedSurfaces().size(), 4u);
    ASSERT_EQ(mAction->scaledFrames().size(), 4u);
    const SpriteFrame& scaled = *mAction->scaledFrames()[1];
    EXPECT_EQ(scaled.x, 0);
    EXPECT_EQ(scaled.y, 0);
    EXPECT_EQ(scaled.width, 32);
    EXPECT_EQ(scaled.height, 8);
    EXPECT_EQ(scaled.offsetx, 3);
    EXPECT_EQ(scaled.offsety, -2);
    EXPECT_EQ(mAction->zoomedSurfaces()[1]->w, 32);
    EXPECT_EQ(mAction->zoomedSurfaces()[1]->h, 8);
    // The frame reaching outside the picture is zoomed from its clipped copy; the huge one
    // exceeds nothing and is zoomed too.
    EXPECT_EQ(mAction->scaledFrames()[3]->width, 200);

    mAction->drawActionFrame(mScreen, 0, 0, 10, 0.0f, 255);
    mAction->drawActionFrame(mScreen, 1, 20, 30, 0.0f, 255);
    // Frame 0 covers x 0..31, y 10..17.
    expectQuadrants(4, 11, 28, 11, 4, 16, 28, 16);
    EXPECT_TRUE(isColour(mScreen, 32, 11, kBackground));
    EXPECT_TRUE(isColour(mScreen, 4, 18, kBackground));
    // Frame 1 at (23, 28), 32 x 8: yellow, and its black block is transparent.
    EXPECT_TRUE(isColour(mScreen, 23, 28, kYellow));
    EXPECT_TRUE(isColour(mScreen, 54, 35, kYellow));
    EXPECT_TRUE(isColour(mScreen, 22, 28, kBackground));
    EXPECT_TRUE(isColour(mScreen, 23, 36, kBackground));
    EXPECT_TRUE(isColour(mScreen, 23 + 14, 28 + 3, kBackground));

    // Opacity applies to zoomed frames: red at 128 over the background, as SDL blends it.
    clear();
    mAction->drawActionFrame(mScreen, 0, 0, 10, 0.0f, 128);
    SDL_Surface* want = expected();
    SDL_Surface* red = SDL_ConvertSurface(mScreen, mScreen->format, SDL_SWSURFACE);
    fillRect(red, 0, 0, red->w, red->h, kRed);
    SDL_SetAlpha(red, SDL_SRCALPHA, 128);
    SDL_Rect dot{0, 0, 1, 1};
    blitAt(red, &dot, want, 4, 11);
    SDL_FreeSurface(red);
    EXPECT_EQ(pixelAt(mScreen, 4, 11), pixelAt(want, 4, 11)) << colourText(mScreen, 4, 11);
    EXPECT_FALSE(isColour(mScreen, 4, 11, kRed));

    // Clearing the cache returns to the picture's own pixels.
    mAction->clearZoom();
    EXPECT_FALSE(mAction->zoomed());
    EXPECT_TRUE(mAction->scaledFrames().empty());
    clear();
    mAction->drawActionFrame(mScreen, 1, 20, 30, 0.0f, 128);
    EXPECT_TRUE(isColour(mScreen, 23 + 7, 28 + 3, 0x000000));
}

TEST_F(SpriteTransformTest, ZoomFactorsThatCannotBeMadeLeaveEmptyEntries) {
    for (double factor : {0.0, -1.0, 1e9, 1.0 / 0.0}) {
        mAction->zoomFrames(factor, 1.0);
        ASSERT_EQ(mAction->zoomedSurfaces().size(), 4u) << factor;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(mAction->zoomedSurfaces()[i], nullptr);
            EXPECT_EQ(mAction->scaledFrames()[i], nullptr);
        }
        clear();
        mAction->drawActionFrame(mScreen, 0, 0, 0, 0.0f, 255);
        mAction->drawActionFrame(mScreen, 0, 0, 0, 30.0f, 255);
        EXPECT_EQ(firstDifference(mScreen, expected()), "") << factor;
    }
    // Only the frame too large to zoom is left out; the others keep their indices.
    mAction->zoomFrames(50.0, 1.0);
    EXPECT_NE(mAction->zoomedSurfaces()[0], nullptr);
    EXPECT_EQ(mAction->zoomedSurfaces()[3], nullptr);
}

TEST_F(SpriteTransformTest, RotatedFramesTurnAboutTheirTopLeftCorner) {
    // Frame A (16 x 8) at (20, 40), turned 90 degrees counter-clockwise: it now lies above
    // the corner, its top edge along the left.
    mAction->drawActionFrame(mScreen, 0, 20, 40, 90.0f, 255);
    SDL_Surface* rotated = mAction->rotSurface();
    ASSERT_NE(rotated, nullptr);
    SDL_Surface* want = expected();
    blitAt(rotated, nullptr, want, 20, 40 - rotated->h);
    EXPECT_EQ(firstDifference(mScreen, want), "");
    expectQuadrants(22, 37, 22, 28, 26, 37, 26, 28);
    SDL_Surface* at90 = copySurface(mScreen);

    // -270 is the same turn with the same placement.
    clear();
    mAction->drawActionFrame(mScreen, 0, 20, 40, -270.0f, 255);
    EXPECT_EQ(firstDifference(mScreen, at90), "");
    SDL_FreeSurface(at90);

    // -90: clockwise, the image lies left of the corner and below it.
    clear();
    mAction->drawActionFrame(mScreen, 0, 20, 40, -90.0f, 255);
    rotated = mAction->rotSurface();
    want = expected();
    blitAt(rotated, nullptr, want, 20 - rotated->w, 40);
    EXPECT_EQ(firstDifference(mScreen, want), "");
    expectQuadrants(18, 43, 18, 52, 14, 43, 14, 52);

    // 180: up and to the left.
    clear();
    mAction->drawActionFrame(mScreen, 0, 20, 40, 180.0f, 255);
    rotated = mAction->rotSurface();
    want = expected();
    blitAt(rotated, nullptr, want, 20 - rotated->w, 40 - rotated->h);
    EXPECT_EQ(firstDifference(mScreen, want), "");
    expectQuadrants(17, 38, 9, 38, 17, 35, 9, 35);

    // 360 and -360 rotate (the image is the library's) but are not moved.
    for (float angle : {360.0f, -360.0f}) {
        clear();
        mAction->drawActionFrame(mScreen, 0, 20, 40, angle, 255);
        rotated = mAction->rotSurface();
        want = expected();
        blitAt(rotated, nullptr, want, 20, 40);
        EXPECT_EQ(firstDifference(mScreen, want), "") << angle;
        expectQuadrants(23, 42, 31, 42, 23, 46, 31, 46);
    }

    // Offsets are added unscaled before the turn.
    clear();
    mAction->drawActionFrame(mScreen, 1, 20, 40, 90.0f, 255);
    rotated = mAction->rotSurface();
    want = expected();
    blitAt(rotated, nullptr, want, 23, 38 - rotated->h);
    EXPECT_EQ(firstDifference(mScreen, want), "");
}

TEST_F(SpriteTransformTest, RotationImagesAreReusedWhileTheAngleMovesLessThanTwoDegrees) {
    EXPECT_EQ(mAction->rotationBuilds(), 0);
    for (float angle : {10.0f, 10.5f, 11.0f, 11.9f}) {
        mAction->drawActionFrame(mScreen, 0, 20, 20, angle, 255);
    }
    EXPECT_EQ(mAction->rotationBuilds(), 1);
    EXPECT_EQ(mAction->rotAngle(), 10.0f);
    EXPECT_EQ(mAction->rotFrame(), mAction->frames()[0].get());
    SDL_Surface* cached = mAction->rotSurface();
    // A reused image is placed for the angle asked for.
    clear();
    mAction->drawActionFrame(mScreen, 0, 20, 20, 11.9f, 255);
    SDL_Surface* want = expected();
    blitAt(cached, nullptr, want, 20, 20 - cached->h + 7);
    EXPECT_EQ(firstDifference(mScreen, want), "");

    mAction->drawActionFrame(mScreen, 0, 20, 20, 12.0f, 255);
    EXPECT_EQ(mAction->rotationBuilds(), 2);
    EXPECT_EQ(mAction->rotAngle(), 12.0f);
    mAction->drawActionFrame(mScreen, 0, 20, 20, 10.1f, 255);  // 1.9 below: reused
    EXPECT_EQ(mAction->rotationBuilds(), 2);
    mAction->drawActionFrame(mScreen, 1, 20, 20, 10.1f, 255);  // another frame
    EXPECT_EQ(mAction->rotationBuilds(), 3);
    EXPECT_EQ(mAction->rotFrame(), mAction->frames()[1].get());
    mAction->drawActionFrame(mScreen, 1, 20, 20, 0.0f, 255);  // unrotated: cache untouched
    EXPECT_EQ(mAction->rotationBuilds(), 3);

    // Zoomed frames are rotated afresh at every draw, without touching the cache.
    mAction->zoomFrames(2.0, 2.0);
    mAction->drawActionFrame(mScreen, 0, 20, 20, 30.0f, 255);
    mAction->drawActionFrame(mScreen, 0, 20, 20, 30.0f, 255);
    EXPECT_EQ(mAction->rotationBuilds(), 3);
    EXPECT_NE(mAction->rotSurface(), nullptr);

    // Angles that are not numbers draw nothing and keep the cache.
    mAction->clearZoom();
    clear();
    mAction->drawActionFrame(mScreen, 1, 20, 20, 1.0f / 0.0f, 255);
    mAction->drawActionFrame(mScreen, 1, 20, 20, 0.0f / 0.0f, 255);
    EXPECT_EQ(firstDifference(mScreen, expected()), "");
    EXPECT_EQ(mAction->rotationBuilds(), 3);
}

TEST_F(SpriteTransformTest, EachSpriteKeepsItsOwnRotatedImage) {
    std::unique_ptr<SpriteInstance> a(SpriteInstance::create(&mManager, "q"));
    std::unique_ptr<SpriteInstance> b(SpriteInstance::create(&mManager, "q"));
    ASSERT_TRUE(a->showFrame("a", 0));
    ASSERT_TRUE(b->showFrame("a", 0));
    a->setPosition(10, 30);
    b->setPosition(40, 40);
    // Both drawn as the action draws them with a fresh rotation, at every frame.
    const auto drawsAsFresh = [&](float angleA, float angleB) {
        clear();
        mAction->drawActionFrame(mScreen, 0, 10, 30, angleA, 255);
        mAction->drawActionFrame(mScreen, 0, 40, 40, angleB, 255);
        SDL_Surface* want = copySurface(mScreen);
        for (int frame = 0; frame < 3; ++frame) {
            clear();
            a->draw(mScreen);
            b->draw(mScreen);
            EXPECT_EQ(firstDifference(mScreen, want), "") << "frame " << frame;
        }
        SDL_FreeSurface(want);
    };
    const long actionBuilds = mAction->rotationBuilds();
    a->setAngle(30.0f);
    b->setAngle(100.0f);
    drawsAsFresh(30.0f, 100.0f);
    EXPECT_EQ(a->rotation().builds, 1);
    EXPECT_EQ(b->rotation().builds, 1);
    // Within 2 degrees the image is kept; beyond, it is made again.
    a->setAngle(31.5f);
    clear();
    a->draw(mScreen);
    EXPECT_EQ(a->rotation().builds, 1);
    a->setAngle(45.0f);
    drawsAsFresh(45.0f, 100.0f);
    EXPECT_EQ(a->rotation().builds, 2);
    EXPECT_EQ(b->rotation().builds, 1);
    EXPECT_EQ(mAction->rotationBuilds() - actionBuilds, 4) << "only the reference draws";

    // Zoomed frames: kept while the angle and the zoom stay exactly the same.
    mAction->zoomFrames(2.0, 2.0);
    drawsAsFresh(45.0f, 100.0f);
    EXPECT_EQ(a->rotation().builds, 3);
    EXPECT_EQ(b->rotation().builds, 2);
    b->setAngle(100.5f);
    drawsAsFresh(45.0f, 100.5f);
    EXPECT_EQ(b->rotation().builds, 3);
    mAction->zoomFrames(1.5, 1.5);
    drawsAsFresh(45.0f, 100.5f);
    EXPECT_EQ(a->rotation().builds, 4);
    EXPECT_EQ(b->rotation().builds, 4);
}

TEST_F(SpriteTransformTest, RotatedImagesFollowChangesOfThePicture) {
    // The image rotated afresh from the frame as the picture now draws it.
    const auto expectFresh = [&](float angle) {
        SDL_Surface* copy = mAction->cutFrame(*mAction->frames()[0], false);
        SDL_Surface* want = SpriteTransform::rotate(copy, angle);
        ASSERT_NE(mAction->rotSurface(), nullptr);
        EXPECT_EQ(firstDifference(mAction->rotSurface(), want), "") << angle;
        SDL_FreeSurface(want);
        SDL_FreeSurface(copy);
    };
    mAction->drawActionFrame(mScreen, 0, 20, 20, 30.0f, 255);
    expectFresh(30.0f);
    mAction->picture()->setColorKey(kRed);
    mAction->drawActionFrame(mScreen, 0, 20, 20, 60.0f, 255);
    expectFresh(60.0f);
    mAction->picture()->release();
    ASSERT_TRUE(mAction->picture()->reload());
    mAction->drawActionFrame(mScreen, 0, 20, 20, 90.0f, 255);
    expectFresh(90.0f);
}

TEST_F(SpriteTransformTest, RotatedAndZoomedImagesAreCentredAndKeyedOnBlack) {
    // Zoomed 2 x 2 (32 x 16) and turned 180 degrees about the image's centre.
    mAction->zoomFrames(2.0, 2.0);
    mAction->drawActionFrame(mScreen, 0, 10, 20, 180.0f, 128);
    expectQuadrants(34, 32, 18, 32, 34, 24, 18, 24);
    EXPECT_TRUE(isColour(mScreen, 10 + 16, 20 - 3, kBackground));
    // Frame B: its black block is transparent, its offset unscaled.
    clear();
    mAction->drawActionFrame(mScreen, 1, 10, 20, 180.0f, 255);
    EXPECT_TRUE(isColour(mScreen, 13 + 16, 18 + 8, kBackground));
    EXPECT_TRUE(isColour(mScreen, 13 + 4, 18 + 4, kYellow));
    mAction->clearZoom();

    // Unzoomed: the picture's key colour is cut away before the turn, black becomes
    // transparent after it.
    SpriteAction* keyed = mManager.findSprite("k")->findAction("a");
    clear();
    keyed->drawActionFrame(mScreen, 0, 20, 40, 90.0f, 255);
    EXPECT_TRUE(isColour(mScreen, 22, 37, kBackground));
    EXPECT_TRUE(isColour(mScreen, 22, 28, kGreen));
    clear();
    mAction->drawActionFrame(mScreen, 1, 20, 40, 360.0f, 255);
    EXPECT_TRUE(isColour(mScreen, 23 + 1 + 7, 38 + 1 + 3, kBackground));
    EXPECT_TRUE(isColour(mScreen, 23 + 1 + 2, 38 + 1 + 3, kYellow));
}

// SpriteTransform::rotate widens 16-bit images itself before SDL_gfx turns them: the result is
// the library's own rotation of the image converted to the display format, pixel for pixel,
// at both depths, with and without the key colour the zoomed way sets.
TEST(SpriteRotationTest, RotatedImagesAreTheLibrarysRotationInTheDisplayFormat) {
    for (const int depth : {16, 32}) {
        SDL_Surface* screen = startVideo(64, 64, depth);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
        SDL_Surface* picture = makePicture(23, 17);
        for (int y = 0; y < 17; ++y) {
            for (int x = 0; x < 23; ++x) {
                fillRect(
                    picture, x, y, 1, 1,
                    (x + y) % 7 == 0 ? 0 : static_cast<Uint32>(x * 11) << 16 | y * 15 << 8 | 0x47);
            }
        }
        SDL_Surface* source = SDL_DisplayFormat(picture);
        SDL_FreeSurface(picture);
        ASSERT_NE(source, nullptr);
        for (const bool keyed : {false, true}) {
            SDL_SetColorKey(source, keyed ? SDL_SRCCOLORKEY : 0, 0);
            for (const float angle :
                 {0.5f, 10.0f, 33.3f, 45.0f, 90.0f, 123.4f, 180.0f, 271.0f, -77.7f, 360.0f}) {
                SCOPED_TRACE(std::to_string(depth) + " bits, key " + std::to_string(keyed) +
                             ", angle " + std::to_string(angle));
                SDL_Surface* turned = rotozoomSurface(source, angle, 1.0, SMOOTHING_OFF);
                SDL_Surface* expected = SDL_DisplayFormat(turned);
                SDL_Surface* actual = SpriteTransform::rotate(source, angle);
                ASSERT_NE(actual, nullptr);
                EXPECT_EQ(firstDifference(actual, expected), "");
                SDL_FreeSurface(actual);
                SDL_FreeSurface(expected);
                SDL_FreeSurface(turned);
            }
        }
        SDL_FreeSurface(source);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}
