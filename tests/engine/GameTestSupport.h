#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "TempAppDir.h"
#include "game/DiffRegion.h"

// Fixtures of the picture-pair tests. Pictures carry a pattern that tells every pixel apart:
// (x, y) is the colour (x, y, blue), so a pixel on the screen shows which picture point of
// which picture (by its blue) was drawn there.
constexpr Uint8 kPlainBlue = 0x40;
constexpr Uint8 kDiffBlue = 0xC0;

Uint32 patternColour(int x, int y, Uint8 blue);
// A picture of that size filled with the pattern.
SDL_Surface* makePatternPicture(int width, int height, Uint8 blue);
// Writes a pattern picture as a PNG file.
void writePatternPicture(const TempAppDir& dir, const std::string& name, int width, int height,
                         Uint8 blue);
// Writes a one-colour picture as a PNG file.
void writeSolidPicture(const TempAppDir& dir, const std::string& name, int width, int height,
                       Uint32 rgb);
// A difference file of design size 240 x 160 listing the rectangles (x, y, w, h) in order.
std::string diffFile(const std::vector<SDL_Rect>& regions);
// Regions as "(x,y,w,h)..." with "f" after found and "h" after hinted ones, for messages.
std::string describeRegions(const std::vector<DiffRegion>& regions);

// The marker images of the tests, colours by kind and piece:
//   target: corner 8 x 8 with quarters red, orange, pink, rose; line 40 x 2 blue;
//           vline 2 x 40 cyan
//   help:   corner 8 x 8 with quarters dark green, olive, teal, lime; line 40 x 2 purple;
//           vline 2 x 40 brown
//   bottom line: 240 x 4 yellow
constexpr Uint32 kTargetQuarters[4] = {0xFF0000, 0xFF8000, 0xFF0080, 0xFF8080};
constexpr Uint32 kTargetLine = 0x0000FF;
constexpr Uint32 kTargetVline = 0x00FFFF;
constexpr Uint32 kHelpQuarters[4] = {0x006000, 0x808000, 0x008080, 0x80FF00};
constexpr Uint32 kHelpLine = 0x800080;
constexpr Uint32 kHelpVline = 0x804000;
constexpr Uint32 kBottomLine = 0xFFFF00;
void writeMarkerImages(const TempAppDir& dir, const std::string& directory);
// The same through any picture writer (relative path, picture).
using PictureWriter = std::function<void(const std::string&, SDL_Surface*)>;
void writeMarkerImages(const PictureWriter& write, const std::string& directory);
