#pragma once

// Rows for the test classes, whose members take the interpreter state themselves (engine
// classes never do; their rows live in the adapters).
#include "lua/binding/ScriptBinding.h"

// Row "member" calling object->member(L).
#define QMD_TEST_METHOD(Class, member) QMD_TEST_METHOD_AS(Class, #member, member)
#define QMD_TEST_METHOD_AS(Class, scriptName, member) \
    QMD_ROW(Class, scriptName, [](Class* object, lua_State* S) -> int { return object->member(S); })
// Row calling a member of the secondary base Base (the this-adjustment applies).
#define QMD_TEST_BASE_METHOD(Class, Base, member)                    \
    QMD_ROW(Class, #member, [](Class* object, lua_State* S) -> int { \
        return static_cast<Base*>(object)->member(S);                \
    })
