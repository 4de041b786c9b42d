// The end of an action that a sprite holder plays signals the holder's bound event, once: a
// counted play that runs out, a play that another replaces, a sprite that goes away. Engine
// side only: the holder advanced as a widget's drawing does, signals counted by a sink.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "platform/EngineClock.h"
#include "platform/Warnings.h"
#include "sprites/SpriteManager.h"
#include "widgets/SpriteEventSink.h"
#include "widgets/SpriteHolder.h"

namespace {

const char* kSheet = R"(<Game><Sprites>
  <s name="s" pic="img/strip.png" w="16" h="16">
    <three name="three" fps="10">
      <f x="0" w="16" h="16"/><f x="16" w="16" h="16"/><f x="32" w="16" h="16"/>
    </three>
    <one name="one" fps="5"><f x="0" w="16" h="16"/></one>
  </s>
</Sprites></Game>)";

class CountingSink : public SpriteEventSink {
  public:
    void signal(std::string_view name) override { mSignals.emplace_back(name); }
    std::vector<std::string> mSignals;
};

class SpriteActionEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_Surface* picture = makePicture(48, 16);
        mDir.writePicture("img/strip.png", picture);
        SDL_FreeSurface(picture);
        mDir.write("sheet.xml", kSheet);
        mManager = std::make_unique<SpriteManager>();
        ASSERT_TRUE(mManager->loadXml("sheet.xml", true));
        EngineClock::useVirtual(true);
        SpriteHolder::setEventSink(&mSink);
        Warnings::reset();
    }
    void TearDown() override {
        SpriteHolder::setEventSink(nullptr);
        EngineClock::useVirtual(false);
    }

    // A holder bound to the event "done", showing the sprite "s".
    std::unique_ptr<SpriteHolder> holder() {
        auto made = std::make_unique<SpriteHolder>();
        made->bindActionEvent("done", 4);
        made->setSpriteFromSheet(mManager.get(), "s");
        return made;
    }

    // The number of signals after each of n frames of 40 ms, the holder advanced once per frame.
    std::vector<std::size_t> frames(SpriteHolder& holder, int n) {
        std::vector<std::size_t> counts;
        for (int i = 0; i < n; ++i) {
            EngineClock::advanceFrame();
            holder.spriteLogic();
            counts.push_back(mSink.mSignals.size());
        }
        return counts;
    }

    TempAppDir mDir;
    std::unique_ptr<SpriteManager> mManager;
    CountingSink mSink;
};

using Counts = std::vector<std::size_t>;

}  // namespace

TEST_F(SpriteActionEndTest, ACountedPlaySignalsOnceInTheFrameThatEndsIt) {
    auto h = holder();
    EXPECT_TRUE(h->showAction("three", 0));
    // 300 ms: the eighth frame (320 ms in) ends it; the last frame stays, without signals.
    EXPECT_EQ(frames(*h, 10), (Counts{0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(mSink.mSignals, std::vector<std::string>{"done"});
    EXPECT_FALSE(h->actionPlaying());
    // Twice: 600 ms.
    EXPECT_TRUE(h->showAction("three", 1));
    EXPECT_EQ(frames(*h, 16).back(), 2u);
    EXPECT_EQ(frames(*h, 1).back(), 2u);
    // An endless play never ends by itself.
    EXPECT_TRUE(h->showAction("three", -1));
    EXPECT_EQ(frames(*h, 50).back(), 2u);
    EXPECT_TRUE(h->actionPlaying());
}

TEST_F(SpriteActionEndTest, WhatEndsAPlayBeforeItRunsOut) {
    struct Case {
        const char* what;
        std::function<void(SpriteHolder&, SpriteManager&)> act;
        std::size_t signals;
    };
    const Case cases[] = {
        {"another play", [](SpriteHolder& h, SpriteManager&) { h.playAction("three", 0); }, 1},
        {"a one-frame action", [](SpriteHolder& h, SpriteManager&) { h.playAction("one", 0); }, 1},
        {"SetSprite", [](SpriteHolder& h, SpriteManager& m) { h.setSpriteFromSheet(&m, "s"); }, 1},
        {"CleanSprite", [](SpriteHolder& h, SpriteManager&) { h.cleanSprite(); }, 1},
        {"zooming, which restarts it", [](SpriteHolder& h, SpriteManager&) { h.setZoom(32, 32); },
         0},
        {"an unknown action, which changes nothing",
         [](SpriteHolder& h, SpriteManager&) { h.showAction("nothing", 0); }, 0},
        {"an event unbound before",
         [](SpriteHolder& h, SpriteManager&) {
             h.unbindActionEvent();
             h.cleanSprite();
         },
         0},
    };
    for (const Case& c : cases) {
        mSink.mSignals.clear();
        auto h = holder();
        EXPECT_TRUE(h->showAction("three", -1)) << c.what;
        frames(*h, 2);
        c.act(*h, *mManager);
        frames(*h, 2);
        EXPECT_EQ(mSink.mSignals.size(), c.signals) << c.what;
    }
}

TEST_F(SpriteActionEndTest, TheSpriteGoingAwaySignals) {
    auto h = holder();
    h->showAction("three", -1);
    h.reset();
    EXPECT_EQ(mSink.mSignals.size(), 1u);

    // The manager's destruction leaves the sprite empty: the next advance notices.
    h = holder();
    h->showAction("three", -1);
    mManager.reset();
    EXPECT_EQ(mSink.mSignals.size(), 1u);
    EXPECT_EQ(frames(*h, 2), (Counts{2, 2}));
    h.reset();
    EXPECT_EQ(mSink.mSignals.size(), 2u);
}

TEST_F(SpriteActionEndTest, PlaysThatDoNotStartPlayingSayWhy) {
    auto h = holder();
    // Nothing plays: a still frame, an unknown action, no sprite.
    EXPECT_FALSE(h->showAction("one", 0));
    EXPECT_FALSE(h->showAction("nothing", 0));
    h->cleanSprite();
    EXPECT_FALSE(h->showAction("three", 0));
    EXPECT_TRUE(mSink.mSignals.empty());
}
