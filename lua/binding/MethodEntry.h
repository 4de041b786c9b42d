#pragma once

extern "C" {
#include <lua.h>
}

// One row of a bound class's method table: the script name and the function that runs it.
//
// The function checks the receiver (stack index 1) for class T, removes it, and runs the
// row's body on the object with the arguments from index 1 (see QMD_ROW in ScriptBinding.h).
// Rows come in lists ended by QMD_METHODS_END; a class's table is a sequence of lists (the
// common widget rows, the sprite-holder rows, the class's own), so rows shared by many classes
// are written once. Lists are constant-initialised static arrays, complete before main runs.
template <class T>
struct MethodEntry {
    const char* mName;
    lua_CFunction mFunction;
};
