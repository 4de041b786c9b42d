#pragma once

extern "C" {
#include <lua.h>
}

// The search for a module's file along a package search path ("a/?.lua;b/?.lua"), as the
// interpreter's package library does it: every template in turn, with each "?" replaced by the
// module's name, until one names a file that can be read.
class ModulePath {
  public:
    // Whether the file exists and can be opened for reading.
    static bool readable(const char* path);
    // Pushes one value: the first readable file, whose name is returned, or the list of the
    // files tried ("\n\tno file 'NAME'" each), and null is returned. module is the name with
    // its dots already turned into directory separators. Raises only on memory errors.
    static const char* find(lua_State* L, const char* path, const char* module);
};
