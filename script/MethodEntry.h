#pragma once

extern "C" {
#include <lua.h>
}

// One row of a bound class's method table: the script name and the function that runs it.
//
// The function checks the receiver (stack index 1) for class T, removes it, and calls an
// operation of the object that takes the interpreter state (arguments from index 1) and
// returns the number of results it pushed. The operation may belong to a secondary base of T
// (the sprite holder's SetSprite on a SpriteButton): the row converts the object pointer to
// that base first. Rows are made by the QMD_METHOD macros of script/ScriptBinding.h, so a
// class's header needs only this file to declare its table:
//
//     static const MethodEntry<Label> kMethods[];
//
// A table is a static array ended by QMD_METHODS_END; it is constant-initialised, so it is
// complete before main runs.
template <class T>
struct MethodEntry {
    const char* mName;
    lua_CFunction mFunction;
};
