/*
 * open pushes nothing and returns 0 results.
 */
#include "scriptlib/XmlLibrary.h"

int XmlLibrary::open(lua_State*) {
    return 0;
}
