#pragma once

// qmd-pack sheet: packs folders of animation frames into one sheet picture and the sprite
// sheet that describes it (see the usage text in SheetCommand.cpp).
class SheetCommand {
  public:
    static const char* usage();
    // args: the words after "sheet"; returns the exit status (2: wrong use).
    static int run(int argc, char** argv);
};
