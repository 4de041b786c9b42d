/*
 * Three readers of bound userdata, each going through ScriptBindingBase::boundValue, so any other
 * value gives null or no change: the object itself, the object as a widget, and the collector's
 * ownership flag.
 */
#include "lua/binding/BoundObject.h"

#include "lua/binding/ScriptBindingBase.h"

void* toBoundObject(lua_State* L, int index) {
    BoundObject* bound = ScriptBindingBase::boundValue(L, index);
    return bound != nullptr ? bound->mObject : nullptr;
}

gcn::Widget* toBoundWidget(lua_State* L, int index) {
    BoundObject* bound = ScriptBindingBase::boundValue(L, index);
    // A deleted object, or one whose class has no widget view, reads as null.
    if (bound == nullptr || bound->mObject == nullptr || bound->mClass->mToWidget == nullptr) {
        return nullptr;
    }
    return bound->mClass->mToWidget(bound->mObject);
}

int setLuaDel(lua_State* L) {
    BoundObject* bound = ScriptBindingBase::boundValue(L, 1);
    if (bound != nullptr) {
        bound->mOwned = lua_toboolean(L, 2) != 0;
    }
    return 0;
}
