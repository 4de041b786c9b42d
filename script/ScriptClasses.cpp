/*
 * All three registration hooks leave the interpreter unchanged.
 */
#include "script/ScriptClasses.h"

void ScriptClasses::registerMediaClasses(lua_State*) {}

void ScriptClasses::registerPlatformClasses(lua_State*) {}

void ScriptClasses::registerFrameClasses(lua_State*) {}
