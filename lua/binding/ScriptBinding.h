#pragma once

extern "C" {
#include <lua.h>
}
#include <guichan/widget.hpp>

#include <new>
#include <type_traits>
#include <utility>

#include "lua/binding/BoundObject.h"
#include "lua/binding/MethodEntry.h"
#include "platform/ScriptLink.h"
#include "lua/binding/ScriptBindingBase.h"

// What makes the engine class T a script class. Each bound class's adapter file (in the
// script-facing layer) declares the specialisation with QMD_SCRIPT_CLASS(T) and defines:
//   kScriptName   the script name, also the global's name
//   construct(L)  reads the constructor's arguments from index 1 onward (raising the usual
//                 argument errors before anything is built) and returns new (std::nothrow)
//                 T(...), or null when memory runs out
//   kMethods      the method table: row lists, ended by a null pointer, registered in order
//                 so that a later row replaces an earlier one of the same name; each list is
//                 ended by QMD_METHODS_END(T)
template <class T>
struct ScriptClass;

#define QMD_SCRIPT_CLASS(Class)                            \
    template <>                                            \
    struct ScriptClass<Class> {                            \
        static const char kScriptName[];                   \
        static Class* construct(lua_State* L);             \
        static const MethodEntry<Class>* const kMethods[]; \
    }

// Makes the engine class T a script class: Class(...) and Class:new(...) create objects,
// obj:method(...) calls the rows of its method table, and the collector deletes the objects
// the scripts still own. Engine classes deriving from ScriptLink are told apart from their
// script values when the engine deletes them first.
//
// construct and the rows report script errors by throwing (ScriptError, from the argument
// readers too): every C++ exception thrown by them becomes a script error with its message,
// raised once the C++ frames have unwound, so rows may hold objects with destructors freely.
template <class T>
class ScriptBinding : public ScriptBindingBase {
  public:
    // Creates the method table, the metatable and the global; see ScriptBindingBase.
    static void registerClass(lua_State* L);

    // Pushes the userdata of object (nil for null) and returns its stack index. Raises
    // "%s missing metatable" when the class is not registered in this interpreter.
    static int pushObject(lua_State* L, T* object) {
        return ScriptBindingBase::pushObject(L, kClass, object);
    }

    // The object at index, or raises "%s expected, got %s" (the interpreter turns it into
    // "calling '%s' on bad self (%s)" for the receiver of a method call).
    static T* checkObject(lua_State* L, int index) {
        BoundObject* bound = classValue(L, index, kClass);
        if (bound == nullptr || bound->mObject == nullptr) {
            return static_cast<T*>(ScriptBindingBase::checkObject(L, index, kClass));
        }
        return static_cast<T*>(bound->mObject);
    }

    // The object at index, or null when the value is not an object of this class.
    static T* toObject(lua_State* L, int index) {
        BoundObject* bound = classValue(L, index, kClass);
        return bound != nullptr ? static_cast<T*>(bound->mObject) : nullptr;
    }

    static const BoundClass& boundClass() { return kClass; }

    // Hooks: "new" and __call of the method table, __gc, __tostring.
    static int newObject(lua_State* L);
    static int collectObject(lua_State* L);
    static int describeObject(lua_State* L) { return ScriptBindingBase::describeObject(L, kClass); }

    // The body of every method function (each row's function is this, made for its operation):
    // checks the receiver, removes it, runs call(object, L) and returns its result count. A C++
    // exception from call becomes a script error with its message.
    template <class Call>
    static int callMethod(lua_State* L, Call call);

  private:
    static void destroy(void* object) { delete static_cast<T*>(object); }

    static ScriptLink* toLink(void* object) {
        if constexpr (std::is_base_of_v<ScriptLink, T>) {
            return static_cast<ScriptLink*>(static_cast<T*>(object));
        } else {
            return nullptr;
        }
    }

    static gcn::Widget* toWidget(void* object) {
        return static_cast<gcn::Widget*>(static_cast<T*>(object));
    }

    static constexpr gcn::Widget* (*widgetView())(void*) {
        if constexpr (std::is_base_of_v<gcn::Widget, T>) {
            return &toWidget;
        } else {
            return nullptr;
        }
    }

    static inline const BoundClass kClass{ScriptClass<T>::kScriptName, widgetView(), &toLink};
};

template <class T>
void ScriptBinding<T>::registerClass(lua_State* L) {
    int rows = 0;
    for (const MethodEntry<T>* const* list = ScriptClass<T>::kMethods; *list != nullptr; ++list) {
        for (const MethodEntry<T>* row = *list; row->mName != nullptr; ++row) {
            ++rows;
        }
    }
    openClass(L, kClass, rows, &newObject, &collectObject, &describeObject);
    int methods = lua_gettop(L) - 1;
    for (const MethodEntry<T>* const* list = ScriptClass<T>::kMethods; *list != nullptr; ++list) {
        for (const MethodEntry<T>* row = *list; row->mName != nullptr; ++row) {
            lua_pushcfunction(L, row->mFunction);
            lua_setfield(L, methods, row->mName);
        }
    }
    lua_pop(L, 2);
}

template <class T>
int ScriptBinding<T>::newObject(lua_State* L) {
    // The class table comes first in Class(...) and Class:new(...); Class.new(...) loses its
    // first argument here.
    if (lua_gettop(L) > 0) {
        lua_remove(L, 1);
    }
    requireMetatable(L, kClass);
    T* object = nullptr;
    bool failed = false;
    try {
        object = ScriptClass<T>::construct(L);
    } catch (const std::bad_alloc&) {
        object = nullptr;
    } catch (...) {
        noteException();
        failed = true;
    }
    if (failed) {
        raiseNotedException(L);
    }
    if (object == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    pushObject(L, object);
    return 1;
}

template <class T>
int ScriptBinding<T>::collectObject(lua_State* L) {
    BoundObject* bound = classValue(L, 1, kClass);
    if (bound == nullptr || bound->mObject == nullptr) {
        return 0;
    }
    void* object = bound->mObject;
    bound->mObject = nullptr;
    forgetValue(kClass, bound, object);
    // While a method runs (perhaps on this very object), the deletion waits for it.
    if (bound->mOwned && !deferWhileCalling(object, &destroy, __builtin_frame_address(0))) {
        destroy(object);
    }
    return 0;
}

template <class T>
template <class Call>
int ScriptBinding<T>::callMethod(lua_State* L, Call call) {
    T* object = checkObject(L, 1);
    // From here the stack no longer holds the receiver; the call count keeps the collector
    // from deleting it before the call ends.
    lua_remove(L, 1);
    enterCall(__builtin_frame_address(0));
    int results = 0;
    bool failed = false;
    try {
        results = call(object, L);
    } catch (...) {
        noteException();
        failed = true;
    }
    leaveCall();
    if (failed) {
        raiseNotedException(L);
    }
    // A script callback that failed while the GUI worked for this method: its error is the
    // method's, now that the GUI's frames are gone.
    raiseKeptError(L);
    return results;
}

// A row named scriptName whose body is a captureless lambda (T* object, lua_State* L) -> int
// reading its arguments from index 1 (the receiver already removed) and returning the number
// of results it pushed.
#define QMD_ROW(Class, scriptName, ...)                                                          \
    MethodEntry<Class> {                                                                         \
        scriptName,                                                                              \
            [](lua_State* L) -> int { return ScriptBinding<Class>::callMethod(L, __VA_ARGS__); } \
    }

// The row that ends every row list.
#define QMD_METHODS_END(Class) \
    MethodEntry<Class> {       \
        nullptr, nullptr       \
    }
