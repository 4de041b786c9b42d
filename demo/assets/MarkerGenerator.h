#pragma once

#include <string>

// Draws the picture pair's marker images into one directory: "line.png" (the line along the
// bottom edge of each picture), the frame pieces of a found difference ("target_corner.png",
// "target_line.png", "target_vline.png") and of a hinted one ("help_corner.png",
// "help_line.png", "help_vline.png").
//
// A corner image is 16 x 16 and holds a round frame whose quarters are the four corners; the
// edge images are 4 pixels thick and 320 long, so they reach along any side of a frame on the
// screen. The stroke is the same in all of them: a dark pixel, two bright ones, a dark one.
class MarkerGenerator {
  public:
    static constexpr int kCorner = 16;
    static constexpr int kThickness = 4;
    static constexpr int kLength = 320;
    static constexpr int kLineWidth = 240;
    static constexpr int kLineHeight = 3;

    static bool writeAll(const std::string& dir, std::string& error);
};
