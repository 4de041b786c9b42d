/*
 * Turns Guichan key, mouse, action and focus events into calls of global script functions, all
 * routed through callScript. Each event is packed into a Callback that holds the function name,
 * its typed arguments, a description of the event and the source widget. runCallback then runs in
 * protected mode, pushes the arguments and calls the function. The bridge registers itself as
 * gListenerBridge while it is alive.
 */
#include "api/ListenerBridge.h"

#include <guichan/actionevent.hpp>
#include <guichan/keyevent.hpp>
#include <guichan/mouseevent.hpp>
#include <guichan/widget.hpp>

#include <cxxabi.h>
extern "C" {
#include <lauxlib.h>
}

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>

#include "lua/binding/ScriptBindingBase.h"
#include "lua/host/LuaState.h"

ListenerBridge* gListenerBridge = nullptr;

ListenerBridge::ListenerBridge() {
    gListenerBridge = this;
}

ListenerBridge::~ListenerBridge() {
    // The global is cleared only if it still points here, so a newer bridge stays set.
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

Argument boolean(bool value) {
    return Argument{Kind::kBoolean, nullptr, value ? 1 : 0};
}

// "a Label", "an ImageFont": the widget's engine class, which is its script class.
void describeWidget(const gcn::Widget* widget, char* out, std::size_t size) {
    int status = 0;
    // typeid on the dereferenced polymorphic widget gives its dynamic class; if demangling fails
    // the text falls back to "widget".
    char* demangled = abi::__cxa_demangle(typeid(*widget).name(), nullptr, nullptr, &status);
    const char* name = status == 0 && demangled != nullptr ? demangled : "widget";
    // Template arguments are cut at the first '<'; for example Foo<int> becomes "a Foo".
    const char* end = std::strchr(name, '<');
    const std::size_t length =
        end != nullptr ? static_cast<std::size_t>(end - name) : std::strlen(name);
    // The article follows the first letter: ImageFont gives "an ImageFont" and Label gives "a
    // Label".
    const char* article = std::strchr("AEIOUaeiou", name[0]) != nullptr ? "an" : "a";
    std::snprintf(out, size, "%s %.*s", article, static_cast<int>(length), name);
    // Frees the demangler's malloc'd buffer; freeing null, when demangling failed, does nothing.
    std::free(demangled);
}

}  // namespace

int ListenerBridge::runCallback(lua_State* L) {
    // The Callback arrives as light userdata at index 1, so it stays in the caller's storage for
    // the whole call.
    const auto* callback = static_cast<const Callback*>(lua_touserdata(L, 1));
    lua_getglobal(L, callback->mName);
    // Only callbacks that carry an mEvent get the descriptive error here; without one, a missing
    // function goes on to lua_call.
    if (!lua_isfunction(L, -1) && callback->mEvent != nullptr) {
        // Said in the author's terms: which callback, and what called for it.
        char source[128] = "";
        if (callback->mSource != nullptr) {
            char widget[96];
            describeWidget(callback->mSource, widget, sizeof widget);
            std::snprintf(source, sizeof source, " from %s", widget);
        }
        // The id is the first argument when it is a string, giving a message such as "OnAction is
        // not defined (action 'ok' from a Label)".
        const char* id = callback->mCount > 0 && callback->mArguments[0].mKind == Kind::kString
                             ? callback->mArguments[0].mText
                             : "";
        if (lua_isnil(L, -1)) {
            return luaL_error(L, "%s is not defined (%s '%s'%s)", callback->mName, callback->mEvent,
                              id, source);
        }
        return luaL_error(L, "%s is a %s value, not a function (%s '%s'%s)", callback->mName,
                          luaL_typename(L, -1), callback->mEvent, id, source);
    }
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
    // No results are kept, and an error propagates to the protected call in callScript.
    lua_call(L, callback->mCount, 0);
    return 0;
}

void ListenerBridge::callScript(lua_State* L, const Callback& callback) {
    // The depth is saved before the call so it can be restored even when the callback fails
    // partway.
    const int depth = ScriptBindingBase::callDepth();
    // The traceback is taken where the error was raised; the error value stays as it is for
    // a script call that gets the error back.
    static std::string traceback;
    const int status =
        LuaState::protectedCall(L, runCallback, const_cast<Callback*>(&callback), traceback);
    // Whatever the callback started has ended with it.
    ScriptBindingBase::restoreCallDepth(depth);
    if (status == 0) {
        return;
    }
    // Within an enclosing bound call, the error goes to keepError and not to fatal; only outside
    // any such call does a failure end in LuaState::fatal.
    if (ScriptBindingBase::insideCall(__builtin_frame_address(0))) {
        ScriptBindingBase::keepError(L);
        return;
    }
    LuaState::fatal(L, traceback);
}

void ListenerBridge::keyPressed(gcn::KeyEvent& event) {
    keyCallback(event, 1);
}

void ListenerBridge::keyReleased(gcn::KeyEvent& event) {
    keyCallback(event, 0);
}

void ListenerBridge::keyCallback(gcn::KeyEvent& event, int pressed) {
    // mKeySource is set only for the length of the call, so onKeyAction can attach the source
    // widget; a direct call to onKeyAction carries null.
    mKeySource = event.getSource();
    // keyText is always empty on this path, and key carries the key value.
    onKeyAction(event.getSource()->getActionEventId().c_str(), pressed, "",
                event.getKey().getValue());
    mKeySource = nullptr;
}

void ListenerBridge::onKeyAction(const char* id, int pressed, const char* keyText, int key) {
    callScript(lua(), Callback{"OnKeyAction",
                               4,
                               {text(id), integer(pressed), text(keyText), integer(key)},
                               pressed != 0 ? "key press" : "key release",
                               mKeySource});
}

void ListenerBridge::action(const gcn::ActionEvent& event) {
    callScript(lua(),
               Callback{"OnAction", 1, {text(event.getId().c_str())}, "action", event.getSource()});
}

void ListenerBridge::callMouseCallback(const char* name, const char* what, gcn::MouseEvent& event) {
    callScript(lua(),
               Callback{name,
                        4,
                        {text(event.getSource()->getActionEventId().c_str()),
                         integer(event.getButton()), integer(event.getX()), integer(event.getY())},
                        what,
                        event.getSource()});
}

void ListenerBridge::mousePressed(gcn::MouseEvent& event) {
    callMouseCallback("OnMousePress", "mouse press", event);
}

void ListenerBridge::mouseReleased(gcn::MouseEvent& event) {
    callMouseCallback("OnMouseRelease", "mouse release", event);
}

void ListenerBridge::mouseMoved(gcn::MouseEvent& event) {
    callMouseCallback("OnMouseMove", "mouse move", event);
}

void ListenerBridge::mouseDragged(gcn::MouseEvent& event) {
    callMouseCallback("OnMouseDragged", "mouse drag", event);
}

void ListenerBridge::focusGained(const gcn::Event& event) {
    callScript(lua(), Callback{"OnFocusAction",
                               2,
                               {text(event.getSource()->getActionEventId().c_str()), boolean(true)},
                               "focus gained",
                               event.getSource()});
}

void ListenerBridge::focusLost(const gcn::Event& event) {
    // Focus lost sends the source's getId(), while focus gained sends getActionEventId().
    callScript(lua(), Callback{"OnFocusAction",
                               2,
                               {text(event.getSource()->getId().c_str()), boolean(false)},
                               "focus lost",
                               event.getSource()});
}
