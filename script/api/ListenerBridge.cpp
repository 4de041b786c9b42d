/*
 * Turns guichan key, mouse, action and focus events into calls of fixed global Lua functions such
 * as OnKeyAction and OnMousePress. Each handler packs a function name and its arguments into a
 * Callback and hands it to callScript. callScript runs runCallback under LuaState::protectedCall,
 * then restores the binding call depth. A failed call has its error kept by ScriptBindingBase when
 * insideCall accepts this frame; otherwise the error goes to LuaState::fatal with the traceback.
 * gListenerBridge points at the bridge while it lives.
 */
#include "script/api/ListenerBridge.h"

#include <guichan/actionevent.hpp>
#include <guichan/keyevent.hpp>
#include <guichan/mouseevent.hpp>
#include <guichan/widget.hpp>

#include <string>

#include "script/binding/ScriptBindingBase.h"
#include "script/host/LuaState.h"

ListenerBridge* gListenerBridge = nullptr;

ListenerBridge::ListenerBridge() {
    gListenerBridge = this;
}

ListenerBridge::~ListenerBridge() {
    // Clearing only when the global still points here keeps a bridge constructed later registered.
    if (gListenerBridge == this) {
        gListenerBridge = nullptr;
    }
}

namespace {

using Argument = ListenerBridge::Argument;
using Kind = ListenerBridge::Argument::Kind;

Argument text(const char* value) {
    return Argument{Kind::kString, value, 0};
}

Argument integer(int value) {
    return Argument{Kind::kInteger, nullptr, value};
}

// Booleans travel as 1 or 0 in the integer field and are pushed with lua_pushboolean.
Argument boolean(bool value) {
    return Argument{Kind::kBoolean, nullptr, value ? 1 : 0};
}

}  // namespace

// Runs inside the protected call: stack slot 1 holds the Callback pointer. The named global is
// fetched, then mCount arguments are pushed in array order, so mCount must not exceed the
// arguments given.
int ListenerBridge::runCallback(lua_State* L) {
    const auto* callback = static_cast<const Callback*>(lua_touserdata(L, 1));
    lua_getglobal(L, callback->mName);
    for (int i = 0; i < callback->mCount; ++i) {
        const Argument& argument = callback->mArguments[i];
        switch (argument.mKind) {
            case Kind::kString:
                lua_pushstring(L, argument.mText);
                break;
            case Kind::kInteger:
                lua_pushinteger(L, argument.mValue);
                break;
            case Kind::kBoolean:
                lua_pushboolean(L, argument.mValue);
                break;
        }
    }
    // If the script defines no such global, lua_call raises an error here, and protectedCall
    // reports it to callScript as a non-zero status.
    lua_call(L, callback->mCount, 0);
    return 0;
}

void ListenerBridge::callScript(lua_State* L, const Callback& callback) {
    // Taken before the call so that binding calls cut short by an error inside the callback cannot
    // leave the depth raised.
    const int depth = ScriptBindingBase::callDepth();
    // The traceback is taken where the error was raised; the error value stays as it is for
    // a script call that gets the error back.
    static std::string traceback;
    // runCallback only reads the Callback, so dropping const for the untyped argument does not
    // modify it.
    const int status =
        LuaState::protectedCall(L, runCallback, const_cast<Callback*>(&callback), traceback);
    // Whatever the callback started has ended with it.
    ScriptBindingBase::restoreCallDepth(depth);
    if (status == 0) {
        return;
    }
    // When insideCall accepts this frame's address, keepError takes the error from L and
    // callScript returns, instead of the process ending.
    if (ScriptBindingBase::insideCall(__builtin_frame_address(0))) {
        ScriptBindingBase::keepError(L);
        return;
    }
    LuaState::fatal(L, traceback);
}

void ListenerBridge::keyPressed(gcn::KeyEvent& event) {
    // Key presses pass pressed = 1, an empty key text and the guichan key value, as
    // OnKeyAction(id, 1, "", key).
    onKeyAction(event.getSource()->getActionEventId().c_str(), 1, "", event.getKey().getValue());
}

// Same shape as keyPressed with pressed = 0.
void ListenerBridge::keyReleased(gcn::KeyEvent& event) {
    onKeyAction(event.getSource()->getActionEventId().c_str(), 0, "", event.getKey().getValue());
}

void ListenerBridge::onKeyAction(const char* id, int pressed, const char* keyText, int key) {
    callScript(
        lua(),
        Callback{"OnKeyAction", 4, {text(id), integer(pressed), text(keyText), integer(key)}});
}

// OnAction gets the action event's own id, not the source widget's action event id.
void ListenerBridge::action(const gcn::ActionEvent& event) {
    callScript(lua(), Callback{"OnAction", 1, {text(event.getId().c_str())}});
}

// Every mouse callback gets (source action id, button, x, y) with the coordinates as guichan
// reports them.
void ListenerBridge::callMouseCallback(const char* name, gcn::MouseEvent& event) {
    callScript(lua(), Callback{name,
                               4,
                               {text(event.getSource()->getActionEventId().c_str()),
                                integer(event.getButton()), integer(event.getX()),
                                integer(event.getY())}});
}

void ListenerBridge::mousePressed(gcn::MouseEvent& event) {
    callMouseCallback("OnMousePress", event);
}

void ListenerBridge::mouseReleased(gcn::MouseEvent& event) {
    callMouseCallback("OnMouseRelease", event);
}

void ListenerBridge::mouseMoved(gcn::MouseEvent& event) {
    callMouseCallback("OnMouseMove", event);
}

void ListenerBridge::mouseDragged(gcn::MouseEvent& event) {
    callMouseCallback("OnMouseDragged", event);
}

void ListenerBridge::focusGained(const gcn::Event& event) {
    // OnFocusAction(id, true); focusLost sends the same callback with false.
    callScript(lua(),
               Callback{"OnFocusAction",
                        2,
                        {text(event.getSource()->getActionEventId().c_str()), boolean(true)}});
}

void ListenerBridge::focusLost(const gcn::Event& event) {
    callScript(
        lua(),
        Callback{"OnFocusAction", 2, {text(event.getSource()->getId().c_str()), boolean(false)}});
}
