/*
 * Copies the message into the fixed buffer, cutting it to fit, with null read as empty text.
 */
#include "lua/binding/ScriptError.h"

#include <cstdio>

ScriptError::ScriptError(const char* message, bool positioned) : mPositioned(positioned) {
    std::snprintf(mMessage, sizeof mMessage, "%s", message != nullptr ? message : "");
}
