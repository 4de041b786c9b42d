/*
 * Sets up the frame for binding tests: registers the three test classes with Lua, starts a 64x64
 * screen, records each forwarded key action as text, and queues synthetic mouse events.
 */
#include "BindingTestFrame.h"

#include "SdlEvents.h"
#include "TestContainer.h"
#include "TestThing.h"
#include "TestWidget.h"
#include "lua/binding/ScriptBinding.h"

BindingTestFrame::BindingTestFrame() {
    lua_State* L = lua();
    ScriptBinding<TestWidget>::registerClass(L);
    ScriptBinding<TestContainer>::registerClass(L);
    ScriptBinding<TestThing>::registerClass(L);
    start(64, 64);
}

void BindingTestFrame::onKeyAction(const char* id, int pressed, const char* text, int key) {
    // For example, id "ok", pressed 1, text "a" and key 97 give "ok 1 [a] 97".
    mKeyActions.push_back(std::string(id) + " " + std::to_string(pressed) + " [" + text + "] " +
                          std::to_string(key));
    GameFrame::onKeyAction(id, pressed, text, key);
}

void BindingTestFrame::pushMouse(Uint8 type, int x, int y) {
    SDL_Event event = sdlMouseEvent(type, x, y);
    SDL_PushEvent(&event);
}
