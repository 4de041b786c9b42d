#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "SceneArt.h"

// One change that makes a puzzle picture's twin differ from it.
struct SceneChange {
    enum class Kind { Remove, Add, Recolour, Move, Resize, Variant };
    Kind kind;
    // The item changed; for Add the item the new one is drawn after (null: on top of all).
    const char* id;
    SceneItem item{};  // Add: the new item
    Rgb c1{};          // Recolour: new colours; a negative red keeps the old colour
    Rgb c2{};
    double dx = 0;  // Move
    double dy = 0;
    double factor = 1;  // Resize
    int variant = 0;    // Variant
};

// One puzzle: its name (the file stem), a title, what it shows and how the twin differs.
struct ScenePlan {
    const char* name;
    const char* title;
    Backdrop backdrop;
    std::vector<SceneItem> items;
    std::vector<SceneChange> changes;
};

// A rectangle in picture pixels.
struct DiffRect {
    int x;
    int y;
    int w;
    int h;
};

// Makes the puzzle pictures: for each scene the picture NAME.png, its twin NAME_diff.png and
// the regions file NAME.xml, whose rectangles are found by comparing the two pictures pixel
// by pixel (one rectangle per change; every differing pixel lies in one). Also writes the list
// of scenes, "scenes.xml".
class SceneGenerator {
  public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 150;
    // Differing pixels this close together count as one difference.
    static constexpr int kMergeDistance = 6;

    static const std::vector<ScenePlan>& scenes();
    // Draws a scene, or its twin.
    static SDL_Surface* render(const ScenePlan& plan, bool twin);
    // The rectangles around the groups of pixels in which the two same-sized surfaces
    // differ; pixels closer than mergeDistance belong to one group. Ordered top to bottom,
    // then left to right.
    static std::vector<DiffRect> findDifferences(SDL_Surface* a, SDL_Surface* b, int mergeDistance);
    // Writes every scene into dir; false with a message when a file cannot be written or a
    // twin does not differ in as many places as it has changes.
    static bool writeAll(const std::string& dir, std::string& error);
};
