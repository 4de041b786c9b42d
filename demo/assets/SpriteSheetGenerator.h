#pragma once

#include <string>
#include <vector>

// Draws the game's sprite pictures (buttons, icons, radio buttons, toggle, slider, progress
// and time bars, panel, screen backgrounds, score digits, the "found" sparkle and the
// "miss" cross) into img/ui/ and writes the sheets that define them, xml/ui.xml and
// xml/game.xml. Every sprite's frames are equal-sized cells of one picture laid side by
// side; every picture but the opaque backgrounds keeps its alpha channel.
class SpriteSheetGenerator {
  public:
    // A frame rectangle in its picture.
    struct Frame {
        int x;
        int y;
        int w;
        int h;
    };
    struct Action {
        std::string name;
        double fps;
        std::vector<Frame> frames;
    };
    struct Sprite {
        std::string name;
        std::string pic;  // below the application directory
        int w;
        int h;
        std::vector<Action> actions;
        // Opaque pictures (the screen backgrounds) are sheeted without an alpha channel, so
        // the engine draws them with plain copies instead of blending every pixel.
        bool opaque = false;
    };
    struct Sheet {
        std::string file;  // below the application directory
        std::vector<Sprite> sprites;
    };

    // The icon names, in their order in the icon picture.
    static const std::vector<std::string>& iconNames();
    // The characters of the digit strips, top to bottom (the strip repeats the first one
    // in an extra cell at the bottom).
    static const char* digitCharacters() { return "0123456789"; }

    // Draws the pictures into appDir/img/ui and writes the sheets into appDir/xml.
    static bool writeAll(const std::string& appDir, std::vector<Sheet>& sheets, std::string& error);
    // The sheet's XML text.
    static std::string sheetXml(const Sheet& sheet);
};
