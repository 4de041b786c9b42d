// Replayed input entering SDL's event queue: a dense replay loses nothing when the queue (128
// events in SDL 1.2) is full; what does not fit follows in the next frames, in file order.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "TestApp.h"
#include "runtime/InputReplay.h"

namespace {

// 300 mouse motions in frame 1 (x = 0 to 299), one in frame 2 (x = 999).
std::string denseReplay() {
    std::string text;
    for (int x = 0; x < 300; ++x) {
        text += "1 move " + std::to_string(x) + " 7\n";
    }
    return text + "2 move 999 7\n";
}

}  // namespace

TEST(InputReplayInjection, EventsThatFindTheQueueFullFollowInOrder) {
    ASSERT_TRUE(startVideoDriver()) << SDL_GetError();
    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.parse(denseReplay(), "dense", error)) << error;
    std::vector<int> seen;
    std::vector<int> perFrame;
    for (long frame = 1; frame <= 5; ++frame) {
        replay.inject(frame);
        int count = 0;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_MOUSEMOTION) {
                seen.push_back(event.motion.x);
                ++count;
            }
        }
        perFrame.push_back(count);
    }
    SDL_Quit();

    std::vector<int> expected;
    for (int x = 0; x < 300; ++x) {
        expected.push_back(x);
    }
    expected.push_back(999);
    EXPECT_EQ(seen, expected);
    // The first frame filled the queue and no more; the rest came in the next frames.
    EXPECT_GT(perFrame[0], 100);
    EXPECT_LT(perFrame[0], 129);
    EXPECT_EQ(perFrame[4], 0);
}

TEST(InputReplayInjection, FrameNumbersGoUpToTheLargest32BitLong) {
    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.parse("2147483647 quit\n", "last", error)) << error;
    ASSERT_EQ(replay.entries().size(), 1u);
    EXPECT_EQ(replay.entries()[0].frame, 2147483647L);
    EXPECT_FALSE(replay.parse("2147483648 quit\n", "beyond", error));
    EXPECT_EQ(error, "beyond:1: bad frame number '2147483648'");
}

TEST(InputReplayInjection, TheProgramSeesEveryEventOfADenseReplay) {
    TestApp app;
    app.writeScript("game.sc",
                    "S_Init(0x20)\nS_SetVideoMode(240, 320, 16, 0)\nS_ShowCursor(0)\ninit_gui()\n");
    app.writeFile("input.txt", denseReplay() + "2 quit\n");
    TestApp::Result r = app.run("--frames 100 --input " + app.path("input.txt"));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected;
    for (int i = 0; i < 301; ++i) {
        expected += "m_Event 4 \n";
    }
    expected += "m_Event 12 \n";
    EXPECT_EQ(r.out, expected);
}
