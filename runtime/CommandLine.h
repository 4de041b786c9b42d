#pragma once

#include <string>

// The options of the quelmarind command line.
struct RunOptions {
    std::string appDir;     // empty: the executable's directory
    long frames = 0;        // 0: no limit
    long memoryReport = 0;  // every this many frames a memory line on stderr; 0: none
    bool virtualClock = false;
    std::string inputFile;
    std::string screenshotFile;
    std::string recordFile;
    std::string newGameDir;  // --new: write a game to start from there, run nothing
    bool headless = false;
    bool check = false;         // load every script of APP_DIR without running the game
    bool lint = false;          // with check: run luacheck over the scripts as well
    bool dev = false;           // author mode: plain-source scripts load too
    bool watch = false;         // with dev: restart the game when a file of APP_DIR changes
    bool strict = false;        // end with status 1 at the first script error on standard error
    bool probeDisplay = false;  // only open and close the display (status: whether it opens)
    bool help = false;
    bool version = false;
};

class CommandLine {
  public:
    static const char* usage();
    // Parses argv into options. On a bad option or value returns false with a one-line
    // message naming it in error.
    static bool parse(int argc, char** argv, RunOptions& options, std::string& error);
};
