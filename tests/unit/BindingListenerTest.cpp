// The frame as listener: each listener operation calls its global script callback with the
// event's values, key events through the virtual onKeyAction, all of it unprotected.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
}
#include <SDL.h>

#include <string>
#include <vector>

#include "BindingTestFrame.h"
#include "SdlEvents.h"
#include "TestContainer.h"
#include "TestWidget.h"

namespace {

// Defines every callback of the bridge so that it records its name and typed arguments.
const char* const kRecorder = R"(
    calls = {}
    local function record(name, ...)
        local parts = { name }
        for i = 1, select("#", ...) do
            local v = select(i, ...)
            parts[#parts + 1] = type(v) .. ":" .. tostring(v)
        end
        calls[#calls + 1] = table.concat(parts, " ")
    end
    for _, name in ipairs({ "OnAction", "OnKeyAction", "OnMousePress", "OnMouseRelease",
                            "OnMouseMove", "OnMouseDragged", "OnFocusAction" }) do
        _G[name] = function(...) record(name, ...) end
    end
)";

// Queues an SDL key event; it reaches the GUI at the next pumpEvents in guiFrame.
void pushKey(Uint8 type, SDLKey sym, Uint16 unicode) {
    SDL_Event event = sdlKeyEvent(type, sym, unicode);
    SDL_PushEvent(&event);
}

// A guichan mouse event with shift, control, alt and meta released and a click count of 1, so the
// tests vary only source, type, button and position.
gcn::MouseEvent mouseEvent(gcn::Widget* source, unsigned type, unsigned button, int x, int y) {
    return gcn::MouseEvent(source, false, false, false, false, type, button, x, y, 1);
}

// A guichan key event with no modifier keys, not from the numeric pad.
gcn::KeyEvent keyEvent(gcn::Widget* source, unsigned type, int key) {
    return gcn::KeyEvent(source, false, false, false, false, type, false, gcn::Key(key));
}

// Each test gets a new frame whose script has the recorder from kRecorder defined; TearDown
// deletes it before shutting down SDL video and resetting the test objects.
class ListenerBridge : public ::testing::Test {
  protected:
    void SetUp() override {
        resetTestObjects();
        frame = new BindingTestFrame();
        ASSERT_NE(frame->gui(), nullptr);
        // Without the recorder, every listener call below would find its global callback
        // undefined.
        ASSERT_EQ(frame->exec(kRecorder), "");
    }

    void TearDown() override {
        delete frame;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        resetTestObjects();
    }

    // The calls recorded since the last look.
    std::vector<std::string> calls() {
        lua_State* L = frame->lua();
        std::vector<std::string> result;
        lua_getglobal(L, "calls");
        for (int i = 1;; ++i) {
            lua_rawgeti(L, -1, i);
            if (lua_isnil(L, -1)) {
                lua_pop(L, 1);
                break;
            }
            result.push_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        // Emptying the table makes each call of calls() return only what happened since the
        // previous one.
        frame->exec("calls = {}");
        return result;
    }

    void guiFrame() {
        // Events are pumped before logic, so the pushed SDL events are dispatched in this same
        // frame.
        frame->pumpEvents();
        frame->gui()->logic();
        frame->gui()->draw();
    }

    BindingTestFrame* frame = nullptr;
};

TEST_F(ListenerBridge, EveryOperationCallsItsGlobalWithItsArgumentsInOrder) {
    // Both are created by the script; only w gets its ids set below.
    ASSERT_EQ(frame->exec("w = TestWidget(); plain = TestWidget()"), "");
    TestWidget* w = frame->global<TestWidget>("w");
    w->setActionEventId("aid");
    w->setId("wid");
    // plain keeps the library's empty ids.
    TestWidget* plain = frame->global<TestWidget>("plain");

    // The frame is each of the four listener kinds; calling through these base pointers runs the
    // frame's own overrides, as the GUI would.
    gcn::ActionListener* actions = frame;
    gcn::KeyListener* keys = frame;
    gcn::MouseListener* mice = frame;
    gcn::FocusListener* focus = frame;
    // gcn::Key::LEFT as decimal text, the way OnKeyAction receives it.
    const std::string left = std::to_string(gcn::Key::LEFT);

    struct Source {
        gcn::Widget* widget;
        std::string actionId;
        std::string id;
    };
    // Each operation runs once per source; the expected lines take the source's action id, and for
    // the focus loss its widget id, so the plain source shows empty strings.
    for (const Source& s : {Source{w, "aid", "wid"}, Source{plain, "", ""}}) {
        SCOPED_TRACE("source with action event id '" + s.actionId + "'");
        // The frame's own record of key actions starts empty for each source.
        frame->mKeyActions.clear();
        // The action's own id counts, not the source's.
        actions->action(gcn::ActionEvent(s.widget, "evt"));
        actions->action(gcn::ActionEvent(s.widget, ""));
        // 'q' arrives as the number 113; a press passes 1 and a release passes 0.
        gcn::KeyEvent pressed = keyEvent(s.widget, gcn::KeyEvent::PRESSED, 'q');
        keys->keyPressed(pressed);
        gcn::KeyEvent released = keyEvent(s.widget, gcn::KeyEvent::RELEASED, gcn::Key::LEFT);
        keys->keyReleased(released);
        struct MouseCase {
            void (gcn::MouseListener::*operation)(gcn::MouseEvent&);
            unsigned type;
            unsigned button;
            int x, y;
        };
        // Buttons arrive as numbers (EMPTY 0, LEFT 1, RIGHT 2, MIDDLE 3) and coordinates arrive
        // unchanged, -1 and 400 included.
        const MouseCase mouseCases[] = {
            {&gcn::MouseListener::mousePressed, gcn::MouseEvent::PRESSED, gcn::MouseEvent::LEFT, 5,
             7},
            {&gcn::MouseListener::mouseReleased, gcn::MouseEvent::RELEASED, gcn::MouseEvent::RIGHT,
             -1, 2},
            {&gcn::MouseListener::mouseMoved, gcn::MouseEvent::MOVED, gcn::MouseEvent::EMPTY, 10,
             11},
            {&gcn::MouseListener::mouseDragged, gcn::MouseEvent::DRAGGED, gcn::MouseEvent::MIDDLE,
             3, 400},
            // These five call nothing.
            {&gcn::MouseListener::mouseEntered, gcn::MouseEvent::ENTERED, gcn::MouseEvent::EMPTY, 1,
             1},
            {&gcn::MouseListener::mouseExited, gcn::MouseEvent::EXITED, gcn::MouseEvent::EMPTY, 1,
             1},
            {&gcn::MouseListener::mouseClicked, gcn::MouseEvent::CLICKED, gcn::MouseEvent::LEFT, 1,
             1},
            {&gcn::MouseListener::mouseWheelMovedUp, gcn::MouseEvent::WHEEL_MOVED_UP,
             gcn::MouseEvent::EMPTY, 1, 1},
            {&gcn::MouseListener::mouseWheelMovedDown, gcn::MouseEvent::WHEEL_MOVED_DOWN,
             gcn::MouseEvent::EMPTY, 1, 1},
        };
        // Each case calls its listener operation on the frame through the member pointer.
        for (const MouseCase& m : mouseCases) {
            gcn::MouseEvent event = mouseEvent(s.widget, m.type, m.button, m.x, m.y);
            (mice->*m.operation)(event);
        }
        // A focus gain passes the action event id and a loss passes the widget id, as the last
        // expected line shows.
        focus->focusGained(gcn::Event(s.widget));
        focus->focusLost(gcn::Event(s.widget));

        const std::string a = "string:" + s.actionId;
        // Ten calls in exactly this order; the entered, exited, clicked and wheel events add none.
        const std::vector<std::string> expected = {
            "OnAction string:evt",
            "OnAction string:",
            "OnKeyAction " + a + " number:1 string: number:113",
            "OnKeyAction " + a + " number:0 string: number:" + left,
            "OnMousePress " + a + " number:1 number:5 number:7",
            "OnMouseRelease " + a + " number:2 number:-1 number:2",
            "OnMouseMove " + a + " number:0 number:10 number:11",
            "OnMouseDragged " + a + " number:3 number:3 number:400",
            "OnFocusAction " + a + " boolean:true",
            "OnFocusAction string:" + s.id + " boolean:false",
        };
        // calls() also clears the record, so the second source starts from an empty one.
        EXPECT_EQ(calls(), expected);
        // Key events went through the virtual onKeyAction.
        EXPECT_EQ(frame->mKeyActions, (std::vector<std::string>{s.actionId + " 1 [] 113",
                                                                s.actionId + " 0 [] " + left}));
    }
}

TEST_F(ListenerBridge, EventsFromTheGuiReachTheCallbacks) {
    ASSERT_EQ(frame->exec(R"(
        top = TestContainer()
        top:setSize(64, 64)
        SetTopContainer(top)
        field = TestWidget()
        field:setSize(10, 10)
        top:add(field, 40, 40)
        other = TestWidget()
        other:setSize(10, 10)
        top:add(other, 40, 5)
    )"),
              "");
    auto* top = static_cast<TestContainer*>(frame->gui()->getTop());
    // A library button on the stack; it is removed from top at the end of the test before it goes
    // out of scope.
    gcn::Button start("Start");
    start.setActionEventId("start");
    // The button covers x 0 to 29 and y 0 to 19, so the click at 10,10 lands on it and not on
    // field or other.
    start.setDimension(gcn::Rectangle(0, 0, 30, 20));
    start.addActionListener(frame);
    top->add(&start);
    TestWidget* field = frame->global<TestWidget>("field");
    TestWidget* other = frame->global<TestWidget>("other");
    field->setActionEventId("field");
    field->setId("fieldId");
    other->setActionEventId("other");
    other->setId("otherId");
    // Both widgets take focus and report focus and key events; only field reports mouse events.
    for (TestWidget* w : {field, other}) {
        w->setFocusable(true);
        w->addFocusListener(frame);
        w->addKeyListener(frame);
    }
    field->addMouseListener(frame);

    // A click on the button.
    BindingTestFrame::pushMouse(SDL_MOUSEMOTION, 10, 10);
    BindingTestFrame::pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    BindingTestFrame::pushMouse(SDL_MOUSEBUTTONUP, 10, 10);
    guiFrame();
    EXPECT_EQ(calls(), std::vector<std::string>{"OnAction string:start"});

    // Stylus press and movement on the field, in the field's own coordinates.
    BindingTestFrame::pushMouse(SDL_MOUSEMOTION, 42, 43);
    BindingTestFrame::pushMouse(SDL_MOUSEBUTTONDOWN, 42, 43);
    BindingTestFrame::pushMouse(SDL_MOUSEMOTION, 44, 45);
    BindingTestFrame::pushMouse(SDL_MOUSEBUTTONUP, 44, 45);
    guiFrame();
    // The press also gives the focusable field the focus.
    const std::vector<std::string> stylus = {
        "OnMouseMove string:field number:0 number:2 number:3",
        "OnFocusAction string:field boolean:true",
        "OnMousePress string:field number:1 number:2 number:3",
        "OnMouseDragged string:field number:1 number:4 number:5",
        "OnMouseRelease string:field number:1 number:4 number:5",
    };
    EXPECT_EQ(calls(), stylus);

    // Keys and focus: the focused field takes a key press and release, then loses the focus
    // under its widget id.
    pushKey(SDL_KEYDOWN, SDLK_a, 'a');
    pushKey(SDL_KEYUP, SDLK_a, 'a');
    guiFrame();
    // Moving the focus from C++ reports the loss under field's widget id "fieldId" and the gain
    // under other's action id.
    other->requestFocus();
    const std::vector<std::string> expected = {
        "OnKeyAction string:field number:1 string: number:97",
        "OnKeyAction string:field number:0 string: number:97",
        "OnFocusAction string:fieldId boolean:false",
        "OnFocusAction string:other boolean:true",
    };
    EXPECT_EQ(calls(), expected);
    // Taken out while the button still exists, so top never holds a destroyed widget.
    top->remove(&start);
}

// A callback error or a missing callback is raised outside every protected call: the fatal
// path calls _print and _error and the process ends with status 1.
void runUnprotectedEvent(const char* script, bool move) {
    // The frame lives on the stack; because std::exit ends the function, its destructor never
    // runs.
    BindingTestFrame frame;
    // Defines _print and _error to write to stderr, where the death tests match their output.
    frame.exec(R"(
        function _print(m) io.stderr:write("_print: ", m, "\n") end
        function _error() io.stderr:write("_error called\n") end
        top = TestContainer()
        top:setSize(64, 64)
        SetTopContainer(top)
        w = TestWidget()
        w:setSize(20, 20)
        top:add(w, 10, 10)
    )");
    // The case's callbacks are defined after the setup and before any event.
    frame.exec(script);
    TestWidget* w = frame.global<TestWidget>("w");
    w->setActionEventId("w");
    w->addMouseListener(&frame);
    w->addActionListener(&frame);
    // A motion to 15,15 lands inside w (10 to 29 on both axes) and sends it a mouse move;
    // otherwise the frame's action operation is called directly with the id "go".
    if (move) {
        BindingTestFrame::pushMouse(SDL_MOUSEMOTION, 15, 15);
        frame.pumpEvents();
        frame.gui()->logic();
    } else {
        static_cast<gcn::ActionListener&>(frame).action(gcn::ActionEvent(w, "go"));
    }
    // Reached only if the event did not end the process; exiting with 0 then fails the expected
    // exit code of 1.
    std::fprintf(stderr, "survived\n");
    std::exit(0);
}

TEST_F(ListenerBridge, ACallbackFailingInsideABoundMethodFailsThatMethodAfterTheGui) {
    // requestFocus makes the GUI call OnFocusAction; its error is raised by requestFocus once
    // the GUI has returned, so the script's pcall catches it and the program goes on.
    ASSERT_EQ(frame->exec(R"(
        top = TestContainer(); top:setSize(64, 64); SetTopContainer(top)
        w = TestWidget(); w:setSize(20, 20); top:add(w, 0, 0)
        v = TestWidget(); v:setSize(20, 20); top:add(v, 30, 0)
    )"),
              "");
    // Both widgets take focus, report it to the frame, and carry their own names as action event
    // ids.
    for (const char* name : {"w", "v"}) {
        auto* widget = frame->global<TestWidget>(name);
        widget->setFocusable(true);
        widget->setActionEventId(name);
        widget->addFocusListener(frame);
    }
    // error with level 0 adds no position, so the caught message is exactly "refused w"; the two
    // messages about missing or non-function callbacks are matched with Lua patterns.
    EXPECT_EQ(frame->exec(R"lua(
        function OnFocusAction(id, gained) error("refused " .. id, 0) end
        local ok, err = pcall(function() w:requestFocus() end)
        assert(not ok and err == "refused w", tostring(err))
        -- A callback the script does not define is named, with what called for it.
        OnFocusAction = nil
        ok, err = pcall(function() v:requestFocus() end)
        assert(not ok and err:find("^OnFocusAction is not defined %(focus %a+ '%w*' from a " ..
            "TestWidget%)$"), tostring(err))
        OnFocusAction = {}
        ok, err = pcall(function() w:requestFocus() end)
        assert(not ok and err:find("^OnFocusAction is a table value, not a function %(focus " ..
            "%a+ '%w*' from a TestWidget%)$"), tostring(err))
        -- The next call is not blamed for the earlier error.
        function OnFocusAction(id, gained) end
        v:requestFocus()
        assert(v:getValue() == 0)
    )lua"),
              "");
    // The last requestFocus succeeded once a callback that does nothing was defined.
    EXPECT_TRUE(frame->global<TestWidget>("v")->isFocused());
}

TEST_F(ListenerBridge, AnObjectDeletedByTheEngineIsNeverReachedThroughItsScriptValue) {
    // The object is handed over, so only the C++ delete below ends it; its value is set to 5
    // first.
    ASSERT_EQ(frame->exec("w = TestWidget(); setLuaDel(w, false); w:setValue(5)"), "");
    auto* widget = frame->global<TestWidget>("w");
    delete widget;  // the engine's own deletion, not the collector's
    EXPECT_EQ(frame->exec("w:getValue()"),
              "[string \"w:getValue()\"]:1: TestWidget object was deleted");
    // Its string form shows (nil) in place of an address.
    EXPECT_EQ(frame->exec("assert(tostring(w) == 'TestWidget ((nil))')"), "");
    // A new object, very likely at the same address, gets a value of its own.
    ASSERT_EQ(
        frame->exec("n = TestWidget(); assert(not rawequal(n, w)); assert(n:getValue() == 0)"), "");
    EXPECT_EQ(frame->exec("w:getValue()"),
              "[string \"w:getValue()\"]:1: TestWidget object was deleted");
    // Collecting the dead userdata afterwards leaves n undisturbed.
    EXPECT_EQ(frame->exec("collectgarbage(); collectgarbage(); assert(n:getValue() == 0)"), "");
}

// Threadsafe death tests start the test program again, which an emulated cross build cannot
// do without the emulator registered with the kernel (binfmt); there each test runs in a
// process of its own anyway, so forking is safe.
#ifdef QMD_TESTS_EMULATED
constexpr const char* kDeathTestStyle = "fast";
#else
// Chosen per build and set in each death test below.
constexpr const char* kDeathTestStyle = "threadsafe";
#endif

// Only OnMousePress is defined, so the mouse move is the first event with no callback: its message
// goes to _print, _error runs, and the process exits with 1; the pattern escapes the parentheses
// and requires the output to end there.
TEST(ListenerBridgeDeathTest, AMissingCallbackEndsTheProgramAtTheFirstEvent) {
    GTEST_FLAG_SET(death_test_style, kDeathTestStyle);
    EXPECT_EXIT(runUnprotectedEvent("function OnMousePress() end", true),
                ::testing::ExitedWithCode(1),
                "_print: OnMouseMove is not defined \\(mouse move 'w' from a TestWidget\\)\n"
                "_error called\n$");
}

// error at level 1 prefixes a position to the message, which the .* in the pattern skips.
TEST(ListenerBridgeDeathTest, AnErrorInsideACallbackEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, kDeathTestStyle);
    EXPECT_EXIT(runUnprotectedEvent("function OnAction(id) error('refused ' .. id) end", false),
                ::testing::ExitedWithCode(1), "_print: .*refused go\n_error called\n$");
}

}  // namespace
