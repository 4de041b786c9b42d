#pragma once

#include <SDL.h>

class SpriteManager;
class TempAppDir;

// The sprites of the value and text widget tests, written into dir and loaded into manager:
//   "bar"   80 x 40 red, action "show"; action "run" (10 fps): red, then green;
//   "track" 100 x 10 blue, action "pic";
//   "knob"  20 x 20: action "unpress" green, "focus" yellow;
//   "strip" 10 x 220 (a picture of its own): 11 cells of 20 rows, cell k in scoreCell(k),
//           the last cell repeating the first;
//   "thin"  10 x 5 (a picture of its own), one row of cells too low for any character set.
// False when it fails.
bool loadValueTextSprites(const TempAppDir& dir, SpriteManager& manager);

// The colour (0xRRGGBB) of cell k of the strip (k = 10 is cell 0 again).
Uint32 scoreCell(int k);

constexpr Uint32 kSpriteRed = 0xFF0000;
constexpr Uint32 kSpriteGreen = 0x00FF00;
constexpr Uint32 kSpriteBlue = 0x0000FF;
constexpr Uint32 kSpriteYellow = 0xFFFF00;
