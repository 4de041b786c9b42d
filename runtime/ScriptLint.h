#pragma once

#include <cstdio>
#include <string>
#include <vector>

// quelmarind --check --lint: runs luacheck (Debian's lua-check) over the game's scripts (the
// files --check loads) after the dialect translation, which keeps every line in place, so
// that findings name the author's files and lines:
//   - the engine's globals, classes and library fields are known: they are read from a fresh
//     interpreter state with everything scripts see registered (ScriptModules), beside
//     standard Lua 5.1;
//   - globals are seen across files: a global one script sets and another reads is fine; a
//     global read that no script sets is undefined (W113); a global set that no script reads,
//     that the engine does not call (ScriptModules::callbacks) and that no script names in a
//     string (timers, slider callbacks) is reported (W111): a misspelt callback, usually;
//   - the rest is luacheck's: unused variables, values and arguments (arguments whose names
//     start with '_' aside), shadowing, unreachable code, ...
// Precompiled chunks are skipped; files that do not load are --check's to report.
class ScriptLint {
  public:
    struct Result {
        std::size_t linted = 0;
        // One line per finding: "<file>:<line>: (W<code>) <message>", file relative to the
        // game directory, line the author's.
        std::vector<std::string> findings;
        // Why luacheck could not run; empty when it ran.
        std::string failure;
    };

    // Lints the game directory appDir (plainSource: author mode, as ScriptCheck::read).
    static Result run(const std::string& appDir, bool plainSource = false);
    // The luacheck configuration (a Lua text) that tells the running engine's names.
    static std::string config();
    // Writes the findings and a summary line to out (a failure to err); returns the exit
    // status: 0 when nothing was found, else 1.
    static int report(const Result& result, std::FILE* out, std::FILE* err);
};
