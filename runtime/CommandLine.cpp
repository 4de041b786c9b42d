/*
 * Turns the program's arguments into a RunOptions and holds the usage text. parse walks argv once
 * from left to right: each option either sets a flag or takes the next argument as its value, and
 * one bare argument becomes APP_DIR. The first bad item stops parsing with a message in error. The
 * pairings between options are checked only after the whole line is read, so their order on the
 * command line does not matter.
 */
#include "runtime/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

const char* CommandLine::usage() {
    return "usage: quelmarind [options] [APP_DIR]\n"
           "  APP_DIR            game directory (holds sc/game.sc); default: the program's "
           "directory\n"
           "  --frames N         end the frame loop after frame N\n"
           "  --virtual-clock    reproducible clock: 1000 ms at start, +40 ms per frame, no "
           "waiting\n"
           "  --input FILE       replay input events from FILE\n"
           "  --screenshot FILE  write the screen as a BMP picture (PNG for a .png name) when\n"
           "                     the loop ends\n"
           "  --record FILE      write the session's input events to FILE for --input\n"
           "  --headless         use SDL's dummy video and audio drivers\n"
           "  --memory-report K  every K frames write the Lua heap and resident memory to "
           "standard error\n"
           "  --check            load every script of APP_DIR without running it; report each\n"
           "                     error as FILE:LINE; exit status 0 when all load, else 1\n"
           "                     (with --dev, plain-source scripts as author mode loads them)\n"
           "  --lint             with --check: also run luacheck (Debian's lua-check) over the\n"
           "                     scripts, the engine's names known: undefined and unused\n"
           "                     globals, unused variables, shadowing, as FILE:LINE: (CODE);\n"
           "                     exit status 1 when it finds anything\n"
           "  --dev              author mode: scripts in sc/ may be plain source (.lua, or\n"
           "                     a .sc that is not scrambled)\n"
           "  --watch            with --dev: restart the game in the same window when a file\n"
           "                     of APP_DIR changes (conf/ aside)\n"
           "  --strict           end the run with status 1 at the first script error that\n"
           "                     reaches standard error (for tests and CI)\n"
           "  --new DIR          write a small game to start from into DIR (new or empty):\n"
           "                     run it with --dev DIR\n"
           "  --probe-display    only open the display the game would use and close it again:\n"
           "                     exit status 0 when it opens, else 1 with the reason\n"
           "  --help             show this text\n"
           "  --version          show the version\n";
}

bool CommandLine::parse(int argc, char** argv, RunOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Takes the argument after the option as its value and moves i past it, so the loop does
        // not read it again. Any next argument is taken, even one that begins with '-', so
        // '--input --dev' names a file called '--dev'.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string("option ") + name + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        // Both options share one parse; the third character of the name, 'f' or 'm', picks the
        // field the count is stored in.
        if (std::strcmp(arg, "--frames") == 0 || std::strcmp(arg, "--memory-report") == 0) {
            const char* text = value(arg);
            if (text == nullptr) {
                return false;
            }
            char* end = nullptr;
            errno = 0;
            // Example: '--frames 12x' fails on *end, an empty value fails on end == text, an
            // overflow fails on errno (ERANGE), '0' or '-3' fail on count <= 0, and '--frames 250'
            // stores 250.
            long count = std::strtol(text, &end, 10);
            if (errno != 0 || end == text || *end != '\0' || count <= 0) {
                error = std::string("bad value for ") + arg + ": '" + text +
                        "' (a positive whole number)";
                return false;
            }
            (arg[2] == 'f' ? options.frames : options.memoryReport) = count;
        } else if (std::strcmp(arg, "--input") == 0 || std::strcmp(arg, "--screenshot") == 0 ||
                   std::strcmp(arg, "--record") == 0 || std::strcmp(arg, "--new") == 0) {
            const char* text = value(arg);
            if (text == nullptr) {
                return false;
            }
            // An empty value such as --input '' is refused. The third character then picks the
            // field: 'i', 's', 'n', and --record for the rest.
            if (*text == '\0') {
                error = std::string("bad value for ") + arg + ": empty file name";
                return false;
            }
            (arg[2] == 'i'   ? options.inputFile
             : arg[2] == 's' ? options.screenshotFile
             : arg[2] == 'n' ? options.newGameDir
                             : options.recordFile) = text;
        } else if (std::strcmp(arg, "--virtual-clock") == 0) {
            options.virtualClock = true;
        } else if (std::strcmp(arg, "--headless") == 0) {
            options.headless = true;
        } else if (std::strcmp(arg, "--check") == 0) {
            options.check = true;
        } else if (std::strcmp(arg, "--lint") == 0) {
            options.lint = true;
        } else if (std::strcmp(arg, "--strict") == 0) {
            options.strict = true;
        } else if (std::strcmp(arg, "--dev") == 0) {
            options.dev = true;
        } else if (std::strcmp(arg, "--watch") == 0) {
            options.watch = true;
        } else if (std::strcmp(arg, "--probe-display") == 0) {
            options.probeDisplay = true;
        } else if (std::strcmp(arg, "--help") == 0) {
            options.help = true;
        } else if (std::strcmp(arg, "--version") == 0) {
            options.version = true;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            // Any other argument starting with '-' is an unknown option; a lone '-' has arg[1] ==
            // '\0' and falls through to the positional case.
            error = std::string("unknown option: ") + arg;
            return false;
        } else if (options.appDir.empty()) {
            // The first positional argument is APP_DIR. An empty argument lands here too, since
            // its arg[0] is not '-', and is refused just below.
            options.appDir = arg;
            if (options.appDir.empty()) {
                error = "bad value for APP_DIR: empty";
                return false;
            }
        } else {
            // A second positional argument is an error, while a repeated option simply overwrites
            // its earlier value.
            error = std::string("unexpected argument: ") + arg;
            return false;
        }
    }
    // Checked after the loop so that '--watch --dev' and '--dev --watch' are both accepted.
    if (options.watch && !options.dev) {
        error = "--watch needs --dev";
        return false;
    }
    if (options.lint && !options.check) {
        error = "--lint needs --check";
        return false;
    }
    return true;
}
