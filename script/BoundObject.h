#pragma once

extern "C" {
#include <lua.h>
}

// The contents of the userdata that stands for an engine object in scripts.
struct BoundObject {
    void* object;
    bool owned;
};

// The object behind a bound userdata of any class, or null when the value is not one.
void* toBoundObject(lua_State* L, int index);

// Script function setLuaDel(object, flag): sets whether the collector may delete the object.
int setLuaDel(lua_State* L);
