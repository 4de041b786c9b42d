// Sprite playback on the virtual clock: counted and endless play frame by frame, still frames,
// the end of a counted play, and privately zoomed instances.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "platform/EngineClock.h"
#include "sprites/SpriteAction.h"
#include "sprites/SpriteDef.h"
#include "sprites/SpriteInstance.h"
#include "sprites/SpriteManager.h"

namespace {

const char* kSheet = R"(<Game><Sprites>
  <s name="s" pic="img/strip.png" w="16" h="16">
    <three name="three" fps="10">
      <f x="0" w="16" h="16"/><f x="16" w="16" h="16"/><f x="32" w="16" h="16"/>
    </three>
    <quick name="quick" fps="25">
      <f x="0" w="16" h="16"/><f x="16" w="16" h="16"/><f x="32" w="16" h="16"/>
    </quick>
    <one name="one" fps="5"><f x="48" w="16" h="16"/></one>
    <empty name="empty" fps="10"/>
    <stopped name="stopped" fps="0"><f/><f/></stopped>
    <backwards name="backwards" fps="-10"><f/><f/></backwards>
  </s>
  <z name="z" pic="img/strip.png" w="16" h="16" zoom="2">
    <three name="three" fps="10">
      <f x="0" w="16" h="16"/><f x="16" w="16" h="16"/><f x="32" w="16" h="16"/>
    </three>
  </z>
</Sprites></Game>)";

// What an instance shows: "-" for nothing, "a<frame>" while playing, "f<index>" for a still.
std::string state(const SpriteInstance& sprite) {
    switch (sprite.mode()) {
        case SpriteInstance::kAction:
            return "a" + std::to_string(sprite.currentFrame());
        case SpriteInstance::kFrame:
            return "f" + std::to_string(sprite.frameIndex());
        default:
            return "-";
    }
}

class SpritePlaybackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(startVideo(32, 32, 16), nullptr);
        SDL_Surface* picture = makePicture(64, 16);
        fillRect(picture, 0, 0, 64, 16, 0xFFFFFF);
        mDir.writePicture("img/strip.png", picture);
        SDL_FreeSurface(picture);
        mDir.write("sheet.xml", kSheet);
        ASSERT_TRUE(mManager.loadXml("sheet.xml", true));
        EngineClock::useVirtual(true);
        mSprite.reset(SpriteInstance::create(&mManager, "s"));
        ASSERT_NE(mSprite, nullptr);
    }
    void TearDown() override {
        mSprite.reset();
        EngineClock::useVirtual(false);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The states after each of n frames of 40 ms, the instance advanced once per frame.
    std::vector<std::string> play(int n) {
        std::vector<std::string> states;
        for (int i = 0; i < n; ++i) {
            EngineClock::advanceFrame();
            mSprite->logic();
            states.push_back(state(*mSprite));
        }
        return states;
    }

    TempAppDir mDir;
    SpriteManager mManager;
    std::unique_ptr<SpriteInstance> mSprite;
};

using States = std::vector<std::string>;

}  // namespace

TEST_F(SpritePlaybackTest, NewInstancesShowNothingUntilTheyPlay) {
    EXPECT_EQ(SpriteInstance::create(&mManager, "unknown"), nullptr);
    EXPECT_EQ(SpriteInstance::create(nullptr, "s"), nullptr);
    EXPECT_EQ(mSprite->mode(), SpriteInstance::kNone);
    EXPECT_EQ(mSprite->alpha(), 255);
    EXPECT_EQ(mSprite->angle(), 0.0f);
    EXPECT_EQ(mSprite->loopsDone(), 0);
    EXPECT_EQ(mSprite->currentDef(), mManager.findSprite("s"));
    EXPECT_EQ(mSprite->ownDef(), nullptr);
    EXPECT_FALSE(mSprite->playAction("unknown", 0, true));
    EXPECT_EQ(mSprite->mode(), SpriteInstance::kNone);
}

TEST_F(SpritePlaybackTest, CountedPlayShowsEachFrameForItsTimeThenHoldsTheLast) {
    ASSERT_TRUE(mSprite->playAction("three", 0, true));
    EXPECT_EQ(mSprite->frameInterval(), 100);
    EXPECT_EQ(mSprite->cycleStart(), 1000u);
    EXPECT_EQ(mSprite->fps(), 10.0f);
    EXPECT_STREQ(mSprite->actionName(), "three");
    EXPECT_EQ(state(*mSprite), "a0");
    // 100 ms a frame on 40 ms frames: the frame of each moment, then the last one stays.
    EXPECT_EQ(play(10), (States{"a0", "a0", "a1", "a1", "a2", "a2", "a2", "f2", "f2", "f2"}));
    EXPECT_EQ(mSprite->loopsDone(), -1);
    EXPECT_STREQ(mSprite->frameName(), "three");
    EXPECT_EQ(mSprite->frameAction(), mManager.findSprite("s")->findAction("three"));

    // Without keepLast the sprite disappears at the end.
    ASSERT_TRUE(mSprite->playAction("three", 0, false));
    EXPECT_EQ(play(8), (States{"a0", "a0", "a1", "a1", "a2", "a2", "a2", "-"}));
    EXPECT_EQ(mSprite->action(), nullptr);
}

TEST_F(SpritePlaybackTest, CountedPlayRepeatsLoopsTimesAfterTheFirst) {
    ASSERT_TRUE(mSprite->playAction("three", 2, true));
    const States once{"a0", "a0", "a1", "a1", "a2", "a2", "a2"};
    States states = play(7);
    EXPECT_EQ(states, once);
    // Each repetition starts one cycle after the last one, not at the update that saw it.
    EXPECT_EQ(play(1), States{"a0"});
    EXPECT_EQ(mSprite->loopsDone(), 1);
    EXPECT_EQ(mSprite->cycleStart(), 1300u);
    play(7);
    EXPECT_EQ(mSprite->loopsDone(), 2);
    EXPECT_EQ(mSprite->cycleStart(), 1600u);
    EXPECT_EQ(play(8), (States{"a0", "a0", "a1", "a1", "a2", "a2", "a2", "f2"}));

    // Loops below -1 play once, like 0.
    ASSERT_TRUE(mSprite->playAction("three", -5, false));
    EXPECT_EQ(play(8).back(), "-");
}

TEST_F(SpritePlaybackTest, UpdateOnTheEndOfARepetitionStartsTheNextAtFrameZero) {
    // 25 fps: 40 ms a frame, a 120 ms cycle that updates meet exactly.
    ASSERT_TRUE(mSprite->playAction("quick", 1, true));
    EXPECT_EQ(play(3), (States{"a1", "a2", "a0"}));
    EXPECT_EQ(mSprite->cycleStart(), 1120u);
    EXPECT_EQ(play(4), (States{"a1", "a2", "f2", "f2"}));
}

TEST_F(SpritePlaybackTest, EndlessPlayStepsWhenMoreThanAnIntervalHasPassed) {
    ASSERT_TRUE(mSprite->playAction("three", -1, true));
    // The first update steps at once; later steps wait for more than 100 ms.
    EXPECT_EQ(play(10), (States{"a1", "a1", "a1", "a2", "a2", "a2", "a0", "a0", "a0", "a1"}));
    // Playing again restarts at frame 0, also for the same action.
    ASSERT_TRUE(mSprite->playAction("three", -1, true));
    EXPECT_EQ(state(*mSprite), "a0");
}

TEST_F(SpritePlaybackTest, InstancesThatAreNotAdvancedDoNotCatchUpWhenEndless) {
    ASSERT_TRUE(mSprite->playAction("three", -1, true));
    for (int i = 0; i < 20; ++i) {
        EngineClock::advanceFrame();
    }
    EXPECT_EQ(play(2), (States{"a1", "a1"}));

    // A counted play goes by the clock.
    ASSERT_TRUE(mSprite->playAction("three", 0, true));
    for (int i = 0; i < 5; ++i) {
        EngineClock::advanceFrame();
    }
    EXPECT_EQ(play(1), States{"a2"});
    // After a long pause only one repetition is counted per update.
    ASSERT_TRUE(mSprite->playAction("three", 5, true));
    for (int i = 0; i < 50; ++i) {
        EngineClock::advanceFrame();
    }
    play(1);
    EXPECT_EQ(mSprite->loopsDone(), 1);
    play(1);
    EXPECT_EQ(mSprite->loopsDone(), 2);
}

TEST_F(SpritePlaybackTest, OneFrameActionsAndShowFrameAreStill) {
    ASSERT_TRUE(mSprite->playAction("one", 0, false));
    EXPECT_EQ(state(*mSprite), "f0");
    EXPECT_EQ(play(20).back(), "f0");

    EXPECT_TRUE(mSprite->showFrame("three", 1));
    EXPECT_EQ(state(*mSprite), "f1");
    EXPECT_EQ(mSprite->frameAction(), mManager.findSprite("s")->findAction("three"));
    // An unknown action keeps the mode and the earlier action, with the new index.
    EXPECT_FALSE(mSprite->showFrame("unknown", 2));
    EXPECT_EQ(state(*mSprite), "f2");
    EXPECT_EQ(mSprite->frameAction(), mManager.findSprite("s")->findAction("three"));
    EXPECT_FALSE(mSprite->showFrame(nullptr, 0));
    EXPECT_EQ(state(*mSprite), "-");
}

TEST_F(SpritePlaybackTest, ActionsWithoutFramesOrWithoutARateNeverHang) {
    ASSERT_TRUE(mSprite->playAction("empty", 1, true));
    EXPECT_EQ(play(3), (States{"a0", "f-1", "f-1"}));
    ASSERT_TRUE(mSprite->playAction("empty", -1, false));
    EXPECT_EQ(play(2), (States{"a0", "a0"}));
    // fps 0: an interval too long to pass; played endlessly or counted it stays on frame 0.
    ASSERT_TRUE(mSprite->playAction("stopped", -1, false));
    EXPECT_EQ(play(3), (States{"a0", "a0", "a0"}));
    ASSERT_TRUE(mSprite->playAction("stopped", 0, false));
    EXPECT_EQ(play(3), (States{"a0", "a0", "a0"}));
    // A negative rate counts a repetition at every update.
    ASSERT_TRUE(mSprite->playAction("backwards", 1, false));
    EXPECT_EQ(play(3), (States{"a0", "-", "-"}));
    SDL_Surface* screen = SDL_GetVideoSurface();
    mSprite->draw(screen);
}

TEST_F(SpritePlaybackTest, ZoomMakesAPrivateDefinitionRelativeToTheDeclaredSize) {
    std::unique_ptr<SpriteInstance> zoomed(SpriteInstance::create(&mManager, "z"));
    int width = 0;
    int height = 0;
    // Before SetZoom the declared size, although the sheet zooms the sprite.
    zoomed->getSize(width, height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    EXPECT_EQ(mManager.findSprite("z")->curWidth(), 32);

    ASSERT_TRUE(zoomed->playAction("three", -1, true));
    play(4);
    zoomed->setZoomSize(32, 8);
    ASSERT_NE(zoomed->ownDef(), nullptr);
    zoomed->getSize(width, height);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(zoomed->currentDef(), zoomed->ownDef());
    SpriteAction* own = zoomed->ownDef()->findAction("three");
    EXPECT_EQ(zoomed->action(), own);
    EXPECT_NE(own, mManager.findSprite("z")->findAction("three"));
    EXPECT_EQ(own->scaledFrames()[0]->width, 32);
    EXPECT_EQ(own->scaledFrames()[0]->height, 8);
    EXPECT_EQ(zoomed->currentFrame(), 0);  // restarted
    zoomed->getBaseSize(width, height);
    EXPECT_EQ(width, 16);

    // The declared size: unzoomed frames.
    zoomed->setZoomSize(16, 16);
    EXPECT_FALSE(zoomed->ownDef()->findAction("three")->zoomed());
    zoomed->getSize(width, height);
    EXPECT_EQ(width, 16);

    // A still frame is shown again on the new definition.
    zoomed->showFrame("three", 2);
    zoomed->setZoomSize(8, 8);
    EXPECT_EQ(state(*zoomed), "f2");
    EXPECT_EQ(zoomed->frameAction(), zoomed->ownDef()->findAction("three"));
}
