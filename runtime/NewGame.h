#pragma once

#include <cstdio>
#include <string>

// quelmarind --new DIR: writes a small runnable game to start from into DIR, which must not
// exist yet or be empty:
//   sc/game.sc        plain source (run it with --dev), on the engine's script library
//   img/star.png      a spinning star, 4 frames of 32 x 32 (RGBA), drawn here
//   img/button.png    a button in its three states, 3 frames of 112 x 32 (RGBA)
//   xml/sprites.xml   the sprite sheet of both
//   conf/             the save directory (the game keeps its best score there)
// Needs neither a display nor the interpreter.
class NewGame {
  public:
    // Writes the game; returns the exit status (0, or 1 with the reason on err).
    static int create(const std::string& dir, std::FILE* out, std::FILE* err);

    // The files' contents, for the tests.
    static const char* gameScript();
    static const char* spriteSheet();
};
