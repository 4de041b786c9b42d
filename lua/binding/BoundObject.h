#pragma once

extern "C" {
#include <lua.h>
}

namespace gcn {
class Widget;
}
class ScriptLink;

// What the binding knows of a bound class without its type: one per class, for the life of
// the program.
struct BoundClass {
    // The script name: the global, the registry key of the metatable, the text of errors.
    const char* mName;
    // Views an object of the class as a widget; null for classes that are not widgets.
    gcn::Widget* (*mToWidget)(void* object);
    // Views an object of the class as its ScriptLink; null for classes without one.
    ScriptLink* (*mToLink)(void* object);
};

// The contents of the full userdata that stands for an engine object in scripts.
struct BoundObject {
    // The engine object as its bound class; null once the binding or the engine (for a class
    // with a ScriptLink) has deleted it.
    void* mObject;
    // True: the collector deletes the object with its userdata (set when the userdata is made).
    bool mOwned;
    // The object's class, written by the binding when it makes the userdata.
    const BoundClass* mClass;
};

// The object behind a bound userdata of any class, or null when the value is not one. Only
// userdata made by the binding count: the value must have the size of a BoundObject and carry
// a binding metatable whose class is the one the userdata was made for.
void* toBoundObject(lua_State* L, int index);

// The same object seen as a widget, or null when the value is not an object of a bound widget
// class (a sound or a sprite manager is not a widget).
gcn::Widget* toBoundWidget(lua_State* L, int index);

// Script function setLuaDel(object, flag): sets whether the collector may delete the object.
// Anything but a bound object as first argument is left alone. Returns nothing.
int setLuaDel(lua_State* L);
