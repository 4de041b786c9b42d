#pragma once

#include <cstddef>
#include <exception>

// A script error raised by C++ code running under a bound call (a bound method, a class's
// constructor, a guarded function): thrown where a check fails, so that every C++ frame between
// there and the call unwinds normally, and raised as the interpreter's error by the call's
// wrapper once they are gone. The message is kept in the object (no allocation).
class ScriptError : public std::exception {
  public:
    static constexpr std::size_t kMessageSize = 512;

    // Raised with the position of the calling script code in front, as luaL_error gives it.
    explicit ScriptError(const char* message) : ScriptError(message, true) {}
    // Raised as the message alone, as lua_error gives it.
    static ScriptError plain(const char* message) { return ScriptError(message, false); }

    const char* what() const noexcept override { return mMessage; }
    bool positioned() const { return mPositioned; }

  private:
    ScriptError(const char* message, bool positioned);

    char mMessage[kMessageSize];
    bool mPositioned;
};
