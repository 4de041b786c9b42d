// Bound objects inside a running application frame: shutdown ownership, the top container's
// lifetime, and widgets dying while the GUI still knows them.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
}
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BindingTestFrame.h"
#include "SdlEvents.h"
#include "TestContainer.h"
#include "TestWidget.h"

namespace {

// The destroy hook below captures nothing, so it reaches the frame through this pointer; SetUp
// sets it and destroyFrame clears it together with the frame.
BindingTestFrame* gFrameUnderTest = nullptr;
// For every widget deleted: whether the frame still had its GUI at that moment.
std::vector<bool> gDeletedWithGui;

// Registered as the script function note: it appends its string argument to gTestLog, so script
// events such as exitGame land in the same ordered log as the deletion entries; a non-string
// argument raises a script error.
int note(lua_State* L) {
    gTestLog.push_back(luaL_checkstring(L, 1));
    return 0;
}

class BindingFrame : public ::testing::Test {
  protected:
    // Test objects are reset before the frame is built, so the serials written beside each
    // constructor in the scripts count from 1 in every test.
    void SetUp() override {
        resetTestObjects();
        gDeletedWithGui.clear();
        frame = new BindingTestFrame();
        gFrameUnderTest = frame;
        ASSERT_NE(frame->gui(), nullptr);
        // note can only be registered once the frame's interpreter exists.
        lua_register(frame->lua(), "note", note);
    }

    // destroyFrame runs here even when a test has already called it; deleting the null pointer it
    // left behind is a no-op.
    void TearDown() override {
        destroyFrame();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        resetTestObjects();
    }

    // Both pointers are cleared, so the second call from TearDown does nothing and nothing later
    // reads a deleted frame.
    void destroyFrame() {
        delete frame;
        frame = nullptr;
        gFrameUnderTest = nullptr;
    }

    // One frame of GUI work: input distribution and logic, then drawing.
    void guiFrame() {
        // Pushed SDL events are handed over first, so logic sees the input queued before this
        // frame.
        frame->pumpEvents();
        frame->gui()->logic();
        frame->gui()->draw();
    }

    int count(const std::string& entry) const {
        return static_cast<int>(std::count(gTestLog.begin(), gTestLog.end(), entry));
    }

    BindingTestFrame* frame = nullptr;
};

TEST_F(BindingFrame, ShutdownDeletesOwnedObjectsOnceAfterTheGuiAndExitGame) {
    ASSERT_EQ(frame->exec(R"(
        local top = TestContainer()         -- 1
        top:setSize(64, 64)
        child = TestWidget()                -- 2
        top:add(child, 5, 5)
        SetTopContainer(top)
        loose = TestThing()                 -- 3
        handed = TestWidget()               -- 4
        setLuaDel(handed, false)
        top:add(handed)
        local dropped = TestWidget()        -- 5, collectable before shutdown
        function exitGame() note("exitGame") end
    )"),
              "");
    // The handed-over widget is fetched while the interpreter still exists; the frame will not
    // delete it, so the test deletes it at the end.
    TestWidget* handed = frame->global<TestWidget>("handed");
    guiFrame();
    // The hook is set only now, so it records just the deletions made by the frame's destruction,
    // each with whether the GUI was still there.
    gTestDestroyHook = [](int) { gDeletedWithGui.push_back(gFrameUnderTest->gui() != nullptr); };
    destroyFrame();

    auto exited = std::find(gTestLog.begin(), gTestLog.end(), "exitGame");
    ASSERT_NE(exited, gTestLog.end());
    // Serials 1, 2, 3 and 5 are the objects the script owns, the unreachable local included: each
    // is deleted once, and only after exitGame ran.
    for (const char* entry : {"delete 1", "delete 2", "delete 3", "delete 5"}) {
        EXPECT_EQ(count(entry), 1) << entry;
        EXPECT_GT(std::find(gTestLog.begin(), gTestLog.end(), entry), exited) << entry;
    }
    // Serial 4 was handed over with setLuaDel(handed, false), so shutdown leaves it alone.
    EXPECT_EQ(count("delete 4"), 0);
    EXPECT_EQ(gDeletedWithGui, std::vector<bool>(3, false));  // widgets 1, 2 and 5
    // The hook must be cleared first: it would read the gui of gFrameUnderTest, which is null by
    // now.
    gTestDestroyHook = nullptr;
    delete handed;
}

TEST_F(BindingFrame, TheTopContainerLivesWhileItIsTheTop) {
    ASSERT_EQ(frame->exec(R"(
        local top = TestContainer()         -- 1
        top:setSize(64, 64)
        top:add(TestWidget(), 2, 2)         -- 2, dropped at once
        SetTopContainer(top)
    )"),
              "");
    // The top is only a local of the finished chunk, yet collection spares it, while the anonymous
    // child, held by nothing in the script, is deleted.
    frame->collect();
    EXPECT_EQ(count("delete 1"), 0);
    EXPECT_EQ(count("delete 2"), 1);
    auto* top = static_cast<TestContainer*>(frame->gui()->getTop());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->serial(), 1);
    // A GUI frame with the mouse where the deleted child had been added must run without touching
    // it.
    BindingTestFrame::pushMouse(SDL_MOUSEMOTION, 3, 3);
    guiFrame();

    // Values that are not bound objects leave the top alone.
    ASSERT_EQ(frame->exec(R"(
        for _, v in ipairs({ 5, "top", {}, GetGameFrameObject(), io.stdout }) do
            SetTopContainer(v)
        end
        SetTopContainer(nil)
        SetTopContainer()
    )"),
              "");
    // None of those calls, nor the call with nil or with no argument, replaced the top or let it
    // be collected.
    frame->collect();
    EXPECT_EQ(frame->gui()->getTop(), top);
    EXPECT_EQ(count("delete 1"), 0);

    // A new top releases the old one.
    ASSERT_EQ(frame->exec("SetTopContainer(TestContainer())"), "");  // 3
    // Replacing the top lets serial 1 be collected; the anonymous new top, serial 3, survives
    // because it is now the top.
    frame->collect();
    EXPECT_EQ(count("delete 1"), 1);
    EXPECT_EQ(count("delete 3"), 0);
    guiFrame();
}

TEST_F(BindingFrame, AWidgetCollectedWhileItsContainerListsItIsForgotten) {
    ASSERT_EQ(frame->exec(R"(
        top = TestContainer()               -- 1
        top:setSize(64, 64)
        SetTopContainer(top)
        local w = TestWidget()              -- 2
        w:setSize(20, 20)
        top:add(w, 4, 4)
        keep = TestWidget()                 -- 3
        keep:setSize(10, 10)
        top:add(keep, 30, 30)
    )"),
              "");
    BindingTestFrame::pushMouse(SDL_MOUSEMOTION, 10, 10);
    guiFrame();
    // w was a local, so collection deletes it even though the mouse was over it in the last frame;
    // top then lists only keep.
    frame->collect();
    EXPECT_EQ(count("delete 2"), 1);
    EXPECT_EQ(frame->eval("top:count()"), "1");
    // Mouse over the place of the dead widget, drawing and logic: nothing touches it.
    BindingTestFrame::pushMouse(SDL_MOUSEMOTION, 12, 12);
    BindingTestFrame::pushMouse(SDL_MOUSEBUTTONDOWN, 12, 12);
    BindingTestFrame::pushMouse(SDL_MOUSEBUTTONUP, 12, 12);
    guiFrame();
    // A widget that was never added to the container is refused with this error, positioned at the
    // chunk.
    std::string stranger = "There is no such widget in this container.";
    EXPECT_EQ(frame->exec("top:remove(TestWidget())"),
              "[string \"top:remove(TestWidget())\"]:1: " + stranger);
}

TEST_F(BindingFrame, AContainerCollectedBeforeItsChildrenLetsThemGo) {
    ASSERT_EQ(frame->exec(R"(
        top = TestContainer()               -- 1
        top:setSize(64, 64)
        SetTopContainer(top)
        box = TestContainer()               -- 2
        box:setSize(30, 30)
        top:add(box)
        child = TestWidget()                -- 3
        child:setSize(5, 5)
        box:add(child)
    )"),
              "");
    guiFrame();
    TestWidget* child = frame->global<TestWidget>("child");
    EXPECT_EQ(child->getParent(), frame->global<TestContainer>("box"));
    // The box dies inside the tree with its child still in it.
    ASSERT_EQ(frame->exec("box = nil"), "");
    frame->collect();
    EXPECT_EQ(count("delete 2"), 1);
    EXPECT_EQ(count("delete 3"), 0);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(frame->eval("top:count()"), "0");
    BindingTestFrame::pushMouse(SDL_MOUSEMOTION, 2, 2);
    guiFrame();
    ASSERT_EQ(frame->exec("top:add(child, 1, 1)"), "");
    guiFrame();
    EXPECT_EQ(child->getParent(), frame->gui()->getTop());
}

TEST_F(BindingFrame, AFocusedWidgetCanBeCollected) {
    ASSERT_EQ(frame->exec(R"(
        top = TestContainer()               -- 1
        top:setSize(64, 64)
        SetTopContainer(top)
        focused = TestWidget()              -- 2
        focused:setSize(10, 10)
        top:add(focused)
        focusActions = {}
        function OnFocusAction(id, gained) focusActions[#focusActions + 1] = id .. tostring(gained) end
        function OnKeyAction() end
    )"),
              "");
    // The widget reports focus and key events to the frame; its action event id "f" is the id that
    // OnFocusAction receives.
    TestWidget* focused = frame->global<TestWidget>("focused");
    focused->setFocusable(true);
    focused->setActionEventId("f");
    focused->addFocusListener(frame);
    focused->addKeyListener(frame);
    ASSERT_EQ(frame->exec("focused:requestFocus()"), "");
    EXPECT_TRUE(focused->isFocused());
    ASSERT_EQ(frame->exec("focused = nil"), "");
    // Deleting the focused widget leaves the focus handler with nothing focused.
    frame->collect();
    EXPECT_EQ(count("delete 2"), 1);
    EXPECT_EQ(frame->gui()->getTop()->_getFocusHandler()->getFocused(), nullptr);
    // With no widget focused, this key press and release reach no key listener.
    SDL_Event down = sdlKeyEvent(SDL_KEYDOWN, SDLK_a, 'a');
    SDL_PushEvent(&down);
    SDL_Event up = sdlKeyEvent(SDL_KEYUP, SDLK_a, 'a');
    SDL_PushEvent(&up);
    guiFrame();
    // Only the gain was reported; the deletion caused no call for a focus loss.
    EXPECT_EQ(frame->eval("table.concat(focusActions, ',')"), "ftrue");
    EXPECT_TRUE(frame->mKeyActions.empty());
}

}  // namespace
