#pragma once

extern "C" {
#include <lua.h>
}

// The pattern functions of the "string" library (find, match, gmatch, gsub) recurse once per
// quantified pattern item and per capture bracket, with no limit of their own, so a long
// enough pattern overflows the C stack. The guard checks the pattern before the library
// function runs: a pattern that could nest deeper than kMaxDepth levels fails with "pattern
// too complex" (as wide-string patterns do); every other call gives what it gave before,
// results and error messages alike.
class PatternGuard {
  public:
    static constexpr int kMaxDepth = 200;

    // How deep the interpreter's matcher can nest for this pattern: the number of its
    // quantified items ('?', '*', '+', '-') and capture brackets, read as the matcher reads
    // the pattern (up to its first zero byte; after a leading '^' when anchors apply).
    // Counting stops at a malformed part, where the matcher raises an error if it gets there.
    static int depth(const char* pattern, bool anchors);

    // Replaces find, match, gmatch (and gfind, its old name) and gsub in the table at the top
    // of L's stack by guarded versions.
    static void open(lua_State* L);
};
