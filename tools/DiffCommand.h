#pragma once

// qmd-pack diff: finds where two pictures differ and writes the difference file the game
// loads (see the usage text in DiffCommand.cpp).
class DiffCommand {
  public:
    static const char* usage();
    // args: the words after "diff"; returns the exit status (2: wrong use).
    static int run(int argc, char** argv);
};
