// The event pump: which events stop it for the frame, which are passed on or ignored.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "SdlTestSupport.h"
#include "runtime/GameFrame.h"

namespace {

// Each test gets a fresh 64x64, 16-bit video surface and a new GameFrame; TearDown deletes the
// frame before SDL_Quit shuts the video down.
class EventPump : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(startVideo(64, 64, 16), nullptr) << SDL_GetError();
        mFrame = new GameFrame();
    }
    void TearDown() override {
        delete mFrame;
        SDL_Quit();
    }

    // The event is zeroed first; code and data1 are written through the user member of the union
    // for every type, and the cases depend on them only for SDL_USEREVENT.
    static void push(Uint8 type, int code = 0, uintptr_t data1 = 0) {
        SDL_Event event;
        SDL_memset(&event, 0, sizeof event);
        event.type = type;
        event.user.code = code;
        event.user.data1 = reinterpret_cast<void*>(data1);
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    // SDL_PEEKEVENT counts up to 64 queued events without removing them, so the check does not
    // change what the next pump sees.
    static int waiting() {
        SDL_Event events[64];
        return SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_ALLEVENTS);
    }

    GameFrame* mFrame = nullptr;
};

}  // namespace

TEST_F(EventPump, StoppingEventsLeaveTheRestOfTheQueueForTheNextFrame) {
    struct Case {
        const char* what;
        Uint8 type;
        int code;
        uintptr_t data1;
        bool stops;
    } cases[] = {
        {"active", SDL_ACTIVEEVENT, 0, 0, true},
        {"incoming call", SDL_USEREVENT, 23, 0, true},
        {"call ended", SDL_USEREVENT, 2, 0x4000, true},
        {"other call state", SDL_USEREVENT, 2, 0x20, false},
        {"other user event", SDL_USEREVENT, 0, 0x4000, false},
        {"joystick", SDL_JOYAXISMOTION, 0, 0, false},
    };
    for (const Case& c : cases) {
        SDL_Event drained[64];
        // Events left by the previous case are drained, so each count starts from an empty queue.
        SDL_PeepEvents(drained, 64, SDL_GETEVENT, SDL_ALLEVENTS);
        push(SDL_MOUSEMOTION);
        push(c.type, c.code, c.data1);
        push(SDL_MOUSEMOTION);
        push(SDL_MOUSEMOTION);
        // A stopping event ends this pump with the two motions behind it still queued (2); any
        // other event lets the pump take all four (0). The second pump takes the rest, and no case
        // ends the loop.
        mFrame->pumpEvents();
        EXPECT_EQ(waiting(), c.stops ? 2 : 0) << c.what;
        mFrame->pumpEvents();
        EXPECT_EQ(waiting(), 0) << c.what;
        EXPECT_TRUE(mFrame->running()) << c.what;
    }
}

// SDL_QUIT clears running(), but the same pump still removes the key event queued after it.
TEST_F(EventPump, QuitEndsTheLoopButThePumpGoesOn) {
    push(SDL_QUIT);
    push(SDL_KEYDOWN);
    mFrame->pumpEvents();
    EXPECT_FALSE(mFrame->running());
    EXPECT_EQ(waiting(), 0);
}

TEST_F(EventPump, InputIsDroppedWhileTheGuiHasNoTopWidget) {
    const Uint8 input[] = {SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP, SDL_KEYDOWN,
                           SDL_KEYUP};
    auto pumpInput = [&]() {
        for (Uint8 type : input) {
            push(type);
        }
        // The trace on standard output lists the five events in the order they were pushed.
        testing::internal::CaptureStdout();
        mFrame->pumpEvents();
        // Every event is traced, taken or not.
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "m_Event 5 \nm_Event 4 \nm_Event 6 \nm_Event 2 \nm_Event 3 \n");
        EXPECT_EQ(waiting(), 0);
    };
    // The first round runs with no GUI; the next two run with a GUI but no top widget, and none of
    // their input may reach its queue.
    pumpInput();  // no GUI yet
    mFrame->initGui();
    gcn::SDLInput* queue = mFrame->input();
    pumpInput();
    pumpInput();
    EXPECT_TRUE(queue->isMouseQueueEmpty());
    EXPECT_TRUE(queue->isKeyQueueEmpty());

    // With a top widget the GUI gets this frame's input, and none of the earlier.
    gcn::Container top;
    mFrame->gui()->setTop(&top);
    pumpInput();
    int mouse = 0;
    while (!queue->isMouseQueueEmpty()) {
        queue->dequeueMouseInput();
        ++mouse;
    }
    int keys = 0;
    while (!queue->isKeyQueueEmpty()) {
        queue->dequeueKeyInput();
        ++keys;
    }
    // Three mouse events (down, motion, up) and two key events arrive, all from the last round.
    EXPECT_EQ(mouse, 3);
    EXPECT_EQ(keys, 2);
    // The top is cleared before the local Container is destroyed, so the GUI keeps no pointer to
    // it.
    mFrame->gui()->setTop(nullptr);
}
