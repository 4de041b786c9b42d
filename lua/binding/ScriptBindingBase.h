#pragma once

extern "C" {
#include <lua.h>
}
#include <cstddef>

#include "lua/binding/BoundObject.h"

// The class-blind half of the class binding: everything ScriptBinding<T> does that needs only
// the class's BoundClass record, not its type.
//
// Per class the interpreter holds the method table (the global named after the class), the
// metatable (in the registry under the class name) and, in the metatable's field "userdata",
// the object cache: a table with weak values from the object's address to its userdata, so
// one engine object has at most one userdata while that userdata lives. Every binding
// metatable also carries, under a private light-userdata key, its BoundClass; that marker is
// how toBoundObject tells a userdata made by the binding from any other. Each userdata names
// its class too (BoundObject::mClass), which is what the per-class checks compare.
class ScriptBindingBase {
  public:
    // Room for the message of a C++ exception turned into a script error.
    static constexpr std::size_t kMessageSize = 1024;

    // The BoundObject at index when the value is a userdata made by the binding (of any
    // class), else null.
    static BoundObject* boundValue(lua_State* L, int index);

    // The BoundObject at index when it was made for class cls, else null. Cheap enough for
    // every method call: the size test comes first, so nothing is read from a userdata that
    // is too small (newproxy) or from a light userdata.
    static BoundObject* classValue(lua_State* L, int index, const BoundClass& cls) {
        auto* bound = static_cast<BoundObject*>(lua_touserdata(L, index));
        if (bound == nullptr || lua_objlen(L, index) != sizeof(BoundObject) ||
            bound->mClass != &cls) {
            return nullptr;
        }
        return bound;
    }

    // To be called where no script method can be running (the top of the frame loop, before
    // the interpreter closes): forgets method calls ended by script errors and does the
    // deletions that waited for them.
    static void settleCalls();

    // Whether a bound method or guarded function is running below frame (the caller's C
    // frame): a script callback made by the GUI inside it must not unwind through the GUI.
    static bool insideCall(const void* frame);
    // Restores the count of running calls after a protected call returned to a caller that
    // knew it: everything started inside that call has ended.
    static int callDepth();
    static void restoreCallDepth(int depth);

    // Keeps the error message on top of L's stack (popping it) to be raised again by the
    // running bound call once it is back from the GUI. Only the first error is kept.
    static void keepError(lua_State* L);
    // Raises the kept error, if any, as a script error on L.
    static void raiseKeptError(lua_State* L);

    // Called inside a catch block: keeps a copy of the caught exception's message (a
    // ScriptError's, the GUI library's message, what() of a standard exception, or a fixed
    // text for anything else), at most kMessageSize - 1 bytes, so that the catch block can be
    // left before the error is raised.
    static void noteException();

    // Raises the message kept by noteException as a script error, with the caller's position
    // in front as luaL_error gives it (a plain ScriptError's message alone).
    [[noreturn]] static void raiseNotedException(lua_State* L);

    // While the GUI works (the frame loop's logic and drawing), objects the collector frees
    // are deleted only after it: a callback may drop the widget whose listener list the GUI
    // is walking. Holds nest.
    static void holdDeletes();
    static void releaseDeletes();

    // Counts a call running in frame in or out (bound methods and guarded functions).
    static void enterCall(const void* frame);
    static void leaveCall();

  protected:
    // Deletions wait while a method runs. A method removes its receiver from the stack before
    // it runs, so a callback that drops the last reference and collects would otherwise delete
    // the object under the running method (or a child it is walking). The collector hook
    // therefore only queues deletions while any method call is in progress, and the
    // outermost call does them when it ends. Calls are counted, with the C frame of the
    // outermost; a call ended by a script error (longjmp) is not counted out, so a count is
    // known to be stale, and is settled, once a call or collection runs in a frame that is not
    // below the recorded outermost one.

    // For the collector hook, running in frame: queues the deletion and returns true while a
    // method call is in progress.
    static bool deferWhileCalling(void* object, void (*destroy)(void*), const void* frame);

    // Steps 1 to 5 of a class's registration: the method table, the metatable with its hooks
    // and marker, the global, and the method table's own metatable whose __call, like the
    // field "new", is newObject. Leaves the method table and the metatable on the stack, in
    // that order.
    // rows is the number of rows of the class's table.
    static void openClass(lua_State* L, const BoundClass& cls, int rows, lua_CFunction newObject,
                          lua_CFunction collectObject, lua_CFunction describeObject);

    // Raises "%s missing metatable" unless the class is registered in this interpreter.
    static void requireMetatable(lua_State* L, const BoundClass& cls);

    // Pushes the userdata of object (nil for null), through the class's object cache; returns
    // its stack index. A new userdata is owned; a cached one is pushed unchanged unless its
    // object was deleted by the engine (a new object at the same address gets a new value).
    static int pushObject(lua_State* L, const BoundClass& cls, void* object);

    // The live object of class cls at index, or raises "%s expected, got %s" as the argument
    // error of index; a value whose object the engine deleted raises "%s object was deleted".
    static void* checkObject(lua_State* L, int index, const BoundClass& cls);

    // __tostring: "<class name> (<address>)".
    static int describeObject(lua_State* L, const BoundClass& cls);

    // Forgets the script value bound of object (being collected) on the object's ScriptLink.
    static void forgetValue(const BoundClass& cls, BoundObject* bound, void* object);

  private:
    static void doPendingDeletes();
};

// Method calls in progress, the C frame of the outermost, and whether deletions wait.
inline int gBindingCallDepth = 0;
inline const void* gBindingOutermostFrame = nullptr;
inline bool gBindingDeletesWaiting = false;
inline int gBindingDeleteHolds = 0;

inline void ScriptBindingBase::enterCall(const void* frame) {
    if (gBindingCallDepth > 0 && frame >= gBindingOutermostFrame) {
        settleCalls();  // the recorded outermost call ended by an error
    }
    if (gBindingCallDepth++ == 0) {
        gBindingOutermostFrame = frame;
    }
}

inline void ScriptBindingBase::leaveCall() {
    if (--gBindingCallDepth <= 0) {
        gBindingCallDepth = 0;
        if (gBindingDeletesWaiting && gBindingDeleteHolds == 0) {
            doPendingDeletes();
        }
    }
}
