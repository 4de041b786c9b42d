#pragma once

#include <cstdio>
#include <string>
#include <vector>

// quelmarind --check: loads (translates and compiles) every script of a game directory
// without running any of it, as the game would load them:
//   - the script files: every file under sc/ whose name ends in ".sc" or ".lua" (game.sc and
//     what lua_dofile may load), stored scrambled, as source or precompiled chunk; in author
//     mode (--dev) also as plain source;
//   - the plain modules that require finds along "modules/?.lua": every ".lua" file under
//     modules/.
// Needs no display: neither SDL nor the GUI is started.
class ScriptCheck {
  public:
    struct Result {
        std::size_t checked = 0;
        // One line per file that does not load: "<file>:<line>: <message>" (or "<file>:
        // <message>" when the message has no line), file relative to the directory.
        std::vector<std::string> errors;
    };

    // A script file of the game, relative to its directory; scrambled: stored as the scripts
    // of sc/ are (the modules are plain).
    struct File {
        std::string relative;
        bool scrambled;
    };
    // The files --check looks at, sorted: sc/ first, then modules/.
    static std::vector<File> files(const std::string& appDir);
    // Reads a file as the game would load it (unscrambled: the source or a precompiled
    // chunk); false with the line to report in error. plainSource: author mode, where a
    // script of sc/ may be stored as plain source; otherwise such a file is refused with
    // "<file> is not scrambled: ...".
    static bool read(const std::string& appDir, const File& file, bool plainSource,
                     std::string& text, std::string& error);
    // Checks the game directory appDir (plainSource: author mode, where sc/game.lua may stand
    // for sc/game.sc).
    static Result run(const std::string& appDir, bool plainSource = false);
    // Writes the errors to err and a summary line to out; returns the exit status: 0 when
    // every script loads, 1 otherwise.
    static int report(const Result& result, std::FILE* out, std::FILE* err);
};
