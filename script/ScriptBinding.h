#pragma once

extern "C" {
#include <lua.h>
}
#include <guichan/widget.hpp>

#include <new>
#include <type_traits>
#include <utility>

#include "script/BoundObject.h"
#include "script/MethodEntry.h"
#include "script/ScriptBindingBase.h"

// Makes the engine class T a script class: Class(...) and Class:new(...) create objects,
// obj:method(...) calls the rows of T's method table, and the collector deletes the objects
// the scripts still own.
//
// T provides:
//   static const char kScriptName[];          the script name, also the global's name
//   static const MethodEntry<T> kMethods[];    rows ended by QMD_METHODS_END(T)
//   explicit T(lua_State* L);                  reads its arguments from index 1 onward
// and optionally
//   static void checkArguments(lua_State* L);  argument checks that may raise script errors
//
// The constructor must not raise script errors: a script error unwinds with longjmp, which
// would skip the destructors of the bases and members built so far. Read arguments with calls
// that do not raise (lua_to*, toBoundObject, ScriptBinding<X>::toObject) or move the checks
// into checkArguments, which newObject runs before anything is built. C++ exceptions thrown by
// the constructor, by checkArguments or by a method become script errors with their message.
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
    static_assert(std::is_same_v<std::remove_extent_t<decltype(T::kMethods)>, const MethodEntry<T>>,
                  "a bound class declares its own table: static const MethodEntry<T> kMethods[]");

    template <class U, class = void>
    struct HasArgumentCheck : std::false_type {};
    template <class U>
    struct HasArgumentCheck<U, std::void_t<decltype(U::checkArguments(std::declval<lua_State*>()))>>
        : std::true_type {};

    static void destroy(void* object) { delete static_cast<T*>(object); }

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

    static inline const BoundClass kClass{T::kScriptName, widgetView()};
};

template <class T>
void ScriptBinding<T>::registerClass(lua_State* L) {
    int rows = 0;
    while (T::kMethods[rows].mName != nullptr) {
        ++rows;
    }
    openClass(L, kClass, rows, &newObject, &collectObject, &describeObject);
    int methods = lua_gettop(L) - 1;
    for (const MethodEntry<T>* row = T::kMethods; row->mName != nullptr; ++row) {
        lua_pushcfunction(L, row->mFunction);
        lua_setfield(L, methods, row->mName);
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
        if constexpr (HasArgumentCheck<T>::value) {
            T::checkArguments(L);
        }
        object = new (std::nothrow) T(L);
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
    if (bound != nullptr && bound->mObject != nullptr && bound->mOwned) {
        void* object = bound->mObject;
        bound->mObject = nullptr;
        // While a method runs (perhaps on this very object), the deletion waits for it.
        if (!deferWhileCalling(object, &destroy, __builtin_frame_address(0))) {
            destroy(object);
        }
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
    try {
        int results = call(object, L);
        leaveCall();
        return results;
    } catch (...) {
        noteException();
    }
    leaveCall();
    raiseNotedException(L);
}

// Row "member": calls object->member(L). Overloads of the name that do not take the
// interpreter state (the library's setPosition(int, int)) are left out by overload resolution.
#define QMD_METHOD(Class, member) QMD_METHOD_AS(Class, #member, member)

// Row named by the string literal scriptName, calling object->member(L).
#define QMD_METHOD_AS(Class, scriptName, member)                                          \
    MethodEntry<Class> {                                                                  \
        scriptName, [](lua_State* L) -> int {                                             \
            return ScriptBinding<Class>::callMethod(                                      \
                L, [](Class* object, lua_State* S) -> int { return object->member(S); }); \
        }                                                                                 \
    }

// Row "member" calling an operation of the base Base of Class, typically the secondary base
// SpriteHolder: the object pointer is converted to Base first, which applies the base's
// this-adjustment (virtual operations still reach the most derived override).
#define QMD_BASE_METHOD(Class, Base, member) QMD_BASE_METHOD_AS(Class, Base, #member, member)

// The same under the script name scriptName.
#define QMD_BASE_METHOD_AS(Class, Base, scriptName, member)                                     \
    MethodEntry<Class> {                                                                        \
        scriptName, [](lua_State* L) -> int {                                                   \
            return ScriptBinding<Class>::callMethod(L, [](Class* object, lua_State* S) -> int { \
                return static_cast<Base*>(object)->member(S);                                   \
            });                                                                                 \
        }                                                                                       \
    }

// The row that ends every table.
#define QMD_METHODS_END(Class) \
    MethodEntry<Class> {       \
        nullptr, nullptr       \
    }
