#pragma once

extern "C" {
#include <lua.h>
}
#include <cstddef>
#include <cstdint>

// Argument readers shared by the script functions and the bound methods. Numbers become
// 32-bit integers by truncation toward zero; values outside the 32-bit range saturate and NaN
// reads as 0.
//
// The checks fail with the interpreter's standard argument errors, thrown as ScriptError: they
// are only used under a bound call (a bound method, a constructor, a guarded function), whose
// wrapper raises the error once the C++ frames are gone. In a bound method the receiver is gone
// from the stack before the row runs, so index 1 is the first argument after it and the errors
// count from there ("bad argument #1 to 'getSpriteSize' (string expected, got table)"), where
// the interpreter's own checks would blame the receiver ("calling ... on bad self").
class ScriptArgs {
  public:
    static int32_t truncate(lua_Number value);
    // Any value: its number conversion truncated, 0 for non-numbers.
    static int32_t toInt(lua_State* L, int index);
    // Must be a number (or a numeric string); otherwise "bad argument #n to 'f' (bad argument)".
    static int32_t numberArg(lua_State* L, int index);
    // checkNumber, truncated.
    static int32_t checkInt(lua_State* L, int index);
    static lua_Number checkNumber(lua_State* L, int index);
    static lua_Number optNumber(lua_State* L, int index, lua_Number fallback);
    static const char* checkString(lua_State* L, int index, std::size_t* length = nullptr);

    // Throws "bad argument #index to '<function>' (message)", counted as described above.
    [[noreturn]] static int argError(lua_State* L, int index, const char* message);
    // argError with "<expected> expected, got <type of the value>".
    [[noreturn]] static int typeError(lua_State* L, int index, const char* expected);
};
