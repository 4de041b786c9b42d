/*
 * Shared machinery of every bound class: registering a class's method table and metatable, making
 * one cached userdata per engine object, recognising bound values by a marker in their metatable,
 * and turning C++ exceptions and callback errors into script errors. A call depth decides when
 * collection may delete. deferWhileCalling queues deletions while calls run or holds exist, and
 * settleCalls, releaseDeletes and restoreCallDepth run the queue once both are zero.
 */
#include "lua/binding/ScriptBindingBase.h"

extern "C" {
#include <lauxlib.h>
}
#include <guichan/exception.hpp>

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "platform/ScriptLink.h"
#include "lua/binding/ScriptError.h"

namespace {

// Its address is the key of the class marker in every binding metatable.
const char kMarkerKey = 0;

// A light userdata made from this static address cannot equal any string key a script sets on a
// metatable.
void* markerKey() {
    return const_cast<char*>(&kMarkerKey);
}

// A deletion that waits for the method calls in progress to end.
struct PendingDelete {
    void* mObject;
    void (*mDestroy)(void* object);
};
std::vector<PendingDelete> gPendingDeletes;

// The message of the C++ exception being turned into a script error. Everything runs on one
// thread and nothing runs between noting and raising.
char gExceptionMessage[ScriptBindingBase::kMessageSize];
// False when a ScriptError asked for no position prefix; raiseNotedException then pushes the
// message bare.
bool gExceptionPositioned = true;

// The first error of a script callback made inside a bound call, waiting to be raised by it.
std::string gKeptError;
bool gHasKeptError = false;

// ScriptLink's notice: the engine deleted an object while this script value named it.
void markDeleted(void* value) {
    // The object is already gone, so only the pointer is cleared; checkObject then reports it
    // deleted instead of using freed memory.
    static_cast<BoundObject*>(value)->mObject = nullptr;
}

int absoluteIndex(lua_State* L, int index) {
    // Keeps a negative index valid after pushes; pseudo-indices are left as they are. E.g. with 5
    // values, -2 becomes 4.
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
}

}  // namespace

void ScriptBindingBase::settleCalls() {
    // Resets the depth at once for calls that ended without leaveCall, then runs the queue unless
    // a hold is active.
    gBindingCallDepth = 0;
    if (gBindingDeleteHolds == 0) {
        doPendingDeletes();
    }
}

void ScriptBindingBase::holdDeletes() {
    ++gBindingDeleteHolds;
}

void ScriptBindingBase::releaseDeletes() {
    // Deletions run only on the release that brings holds to zero while no call is running; a
    // release at zero does nothing.
    if (gBindingDeleteHolds > 0 && --gBindingDeleteHolds == 0 && gBindingCallDepth == 0 &&
        gBindingDeletesWaiting) {
        doPendingDeletes();
    }
}

bool ScriptBindingBase::insideCall(const void* frame) {
    // A frame at or above the outermost recorded call's frame means those calls are no longer on
    // the stack, so their count is stale.
    if (gBindingCallDepth > 0 && frame >= gBindingOutermostFrame) {
        settleCalls();  // the recorded calls ended by errors
    }
    return gBindingCallDepth > 0;
}

int ScriptBindingBase::callDepth() {
    return gBindingCallDepth;
}

void ScriptBindingBase::restoreCallDepth(int depth) {
    // Only lowers the depth; reaching zero runs the queue under the same conditions as
    // releaseDeletes.
    if (depth < gBindingCallDepth) {
        gBindingCallDepth = depth;
        if (depth == 0 && gBindingDeletesWaiting && gBindingDeleteHolds == 0) {
            doPendingDeletes();
        }
    }
}

void ScriptBindingBase::keepError(lua_State* L) {
    // Only the first error is kept until raised; the error value on top of the stack is popped
    // either way.
    if (!gHasKeptError) {
        const char* message = lua_tostring(L, -1);
        try {
            gKeptError = message != nullptr ? message : "(error object is not a string)";
        } catch (const std::bad_alloc&) {
            // Out of memory leaves the flag set with an empty message, so the call still fails.
            gKeptError.clear();
        }
        gHasKeptError = true;
    }
    lua_pop(L, 1);
}

void ScriptBindingBase::raiseKeptError(lua_State* L) {
    if (!gHasKeptError) {
        return;
    }
    lua_pushlstring(L, gKeptError.data(), gKeptError.size());
    // Cleared before lua_error, which does not return, so the next bound call starts with no kept
    // error.
    gKeptError.clear();
    gHasKeptError = false;
    lua_error(L);
}

void ScriptBindingBase::forgetValue(const BoundClass& cls, BoundObject* bound, void* object) {
    ScriptLink* link = cls.mToLink != nullptr ? cls.mToLink(object) : nullptr;
    // Clears the link only while it still names this userdata; a newer userdata for the same
    // object keeps its link.
    if (link != nullptr && link->scriptValue() == bound) {
        link->setScriptValue(nullptr);
    }
}

void ScriptBindingBase::doPendingDeletes() {
    // A destructor may run a collection that queues more; take them in turns.
    while (!gPendingDeletes.empty()) {
        std::vector<PendingDelete> batch;
        // Swapping lets a destructor queue new deletions into an empty vector without disturbing
        // the batch being iterated.
        batch.swap(gPendingDeletes);
        gBindingDeletesWaiting = false;
        for (const PendingDelete& pending : batch) {
            pending.mDestroy(pending.mObject);
        }
    }
    gBindingDeletesWaiting = false;
}

bool ScriptBindingBase::deferWhileCalling(void* object, void (*destroy)(void*), const void* frame) {
    if (gBindingCallDepth > 0 && frame >= gBindingOutermostFrame) {
        settleCalls();
    }
    if (gBindingCallDepth == 0 && gBindingDeleteHolds == 0) {
        return false;
    }
    try {
        gPendingDeletes.push_back(PendingDelete{object, destroy});
    } catch (const std::bad_alloc&) {
        return false;  // no room to wait: delete at once
    }
    gBindingDeletesWaiting = true;
    return true;
}

BoundObject* ScriptBindingBase::boundValue(lua_State* L, int index) {
    // Cheap tests first: only a full userdata of exactly BoundObject's size can be a bound value.
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(BoundObject)) {
        return nullptr;
    }
    index = absoluteIndex(L, index);
    if (lua_getmetatable(L, index) == 0) {
        return nullptr;
    }
    lua_pushlightuserdata(L, markerKey());
    lua_rawget(L, -2);
    const void* cls = lua_type(L, -1) == LUA_TLIGHTUSERDATA ? lua_touserdata(L, -1) : nullptr;
    lua_pop(L, 2);
    auto* bound = static_cast<BoundObject*>(lua_touserdata(L, index));
    // The metatable's marker and the class stored in the userdata must agree, so a same-sized
    // userdata under a binding metatable it was not made for is rejected.
    return cls != nullptr && bound->mClass == cls ? bound : nullptr;
}

void ScriptBindingBase::openClass(lua_State* L, const BoundClass& cls, int rows,
                                  lua_CFunction newObject, lua_CFunction collectObject,
                                  lua_CFunction describeObject) {
    ScriptLink::sBroken = &markDeleted;
    lua_createtable(L, 0, rows + 1);
    int methods = lua_gettop(L);
    // The metatable in the registry under the class name; an existing entry is reused. A new
    // one is made at its final size with __index first, so that the lookup every method call
    // makes finds it without a collision chain.
    luaL_getmetatable(L, cls.mName);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_createtable(L, 0, 8);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, cls.mName);
    }
    int meta = lua_gettop(L);

    // The global, __index and __metatable all name this one table, so getmetatable(obj) returns
    // the method table and the real metatable stays hidden.
    lua_pushvalue(L, methods);
    lua_setglobal(L, cls.mName);

    lua_pushvalue(L, methods);
    lua_setfield(L, meta, "__index");
    lua_pushvalue(L, methods);
    lua_setfield(L, meta, "__metatable");
    lua_pushcfunction(L, describeObject);
    lua_setfield(L, meta, "__tostring");
    lua_pushcfunction(L, collectObject);
    lua_setfield(L, meta, "__gc");
    lua_pushlightuserdata(L, markerKey());
    lua_pushlightuserdata(L, const_cast<BoundClass*>(&cls));
    lua_rawset(L, meta);

    // The method table's own metatable makes Class(...) call newObject, which is also stored as
    // Class.new.
    lua_newtable(L);
    lua_pushcfunction(L, newObject);
    lua_pushvalue(L, -1);
    lua_setfield(L, methods, "new");
    lua_setfield(L, -2, "__call");
    lua_setmetatable(L, methods);
}

void ScriptBindingBase::requireMetatable(lua_State* L, const BoundClass& cls) {
    luaL_getmetatable(L, cls.mName);
    bool missing = lua_isnil(L, -1);
    lua_pop(L, 1);
    if (missing) {
        luaL_error(L, "%s missing metatable", cls.mName);
    }
}

int ScriptBindingBase::pushObject(lua_State* L, const BoundClass& cls, void* object) {
    if (object == nullptr) {
        lua_pushnil(L);
        return lua_gettop(L);
    }
    luaL_getmetatable(L, cls.mName);
    if (lua_isnil(L, -1)) {
        luaL_error(L, "%s missing metatable", cls.mName);
    }
    int meta = lua_gettop(L);
    // The per-class cache from object address to userdata is weak in its values, so caching never
    // keeps a userdata from being collected.
    lua_getfield(L, meta, "userdata");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_newtable(L);
        lua_pushliteral(L, "v");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_pushvalue(L, -1);
        lua_setfield(L, meta, "userdata");
    }
    int cache = lua_gettop(L);
    lua_pushlightuserdata(L, object);
    lua_rawget(L, cache);
    auto* cached = static_cast<BoundObject*>(lua_touserdata(L, -1));
    // Reusing the cached userdata gives one script value per live object, so equality holds across
    // pushes.
    if (cached == nullptr || cached->mObject != object) {
        // None yet, or the value of an object the engine deleted at this address.
        lua_pop(L, 1);
        auto* bound = static_cast<BoundObject*>(lua_newuserdata(L, sizeof(BoundObject)));
        bound->mObject = object;
        bound->mOwned = true;
        bound->mClass = &cls;
        ScriptLink* link = cls.mToLink != nullptr ? cls.mToLink(object) : nullptr;
        if (link != nullptr) {
            link->setScriptValue(bound);
        }
        lua_pushvalue(L, meta);
        lua_setmetatable(L, -2);
        lua_pushlightuserdata(L, object);
        lua_pushvalue(L, -2);
        lua_rawset(L, cache);
    }
    // Moves the result into the metatable's slot and drops the cache. E.g. from top 3: meta 4,
    // cache 5, userdata 6; afterwards the userdata is at 4.
    lua_replace(L, meta);
    lua_settop(L, meta);
    return meta;
}

void* ScriptBindingBase::checkObject(lua_State* L, int index, const BoundClass& cls) {
    BoundObject* bound = classValue(L, index, cls);
    // A value of this class whose object was deleted gets its own message; any other value gets
    // the standard type error.
    if (bound != nullptr && bound->mObject == nullptr) {
        luaL_error(L, "%s object was deleted", cls.mName);
    }
    if (bound == nullptr) {
        luaL_typerror(L, index, cls.mName);
        return nullptr;
    }
    return bound->mObject;
}

int ScriptBindingBase::describeObject(lua_State* L, const BoundClass& cls) {
    BoundObject* bound = classValue(L, 1, cls);
    if (bound == nullptr) {
        luaL_typerror(L, 1, cls.mName);
        return 0;
    }
    char address[32];
    std::snprintf(address, sizeof address, "%p", bound->mObject);
    lua_pushfstring(L, "%s (%s)", cls.mName, address);
    return 1;
}

void ScriptBindingBase::noteException() {
    const std::size_t size = sizeof gExceptionMessage;
    gExceptionPositioned = true;
    try {
        // Rethrows the exception being handled to sort it by type, so this must be called inside a
        // catch block.
        throw;
    } catch (const ScriptError& e) {
        std::snprintf(gExceptionMessage, size, "%s", e.what());
        gExceptionPositioned = e.positioned();
    } catch (const gcn::Exception& e) {
        std::snprintf(gExceptionMessage, size, "%s", e.getMessage().c_str());
    } catch (const std::exception& e) {
        std::snprintf(gExceptionMessage, size, "%s", e.what());
    } catch (...) {
        std::snprintf(gExceptionMessage, size, "%s", "unknown C++ exception");
    }
}

void ScriptBindingBase::raiseNotedException(lua_State* L) {
    // A message that should carry no position is raised as it is; otherwise luaL_error prefixes
    // the caller's position.
    if (!gExceptionPositioned) {
        lua_pushstring(L, gExceptionMessage);
        lua_error(L);
    }
    luaL_error(L, "%s", gExceptionMessage);
    // luaL_error does not return.
    std::terminate();
}
