/*
 * Registers no script functions: registerAll leaves the interpreter unchanged.
 */
#include "script/PlatformFunctions.h"

void PlatformFunctions::registerAll(lua_State*) {}
