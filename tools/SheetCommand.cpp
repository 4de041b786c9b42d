/*
 * Builds a sprite sheet: every frame picture below a directory is packed into one PNG, and an XML
 * file gives each sprite's actions, fps and frame rectangles. `collect` walks DIR/<sprite>/ in
 * sorted order into `Sprite`, `Action` and `FrameFile` values, checks names and duplicates, and
 * applies the optional .txt settings. `run` lists all frame sizes for `SheetPacker::pack`, pastes
 * each frame at its place and stores that place, then writes the PNG and the XML from the same
 * structures. The sizes and the placements are walked in the same nested order (sprite vector,
 * action map, frame number), which ties each place back to its frame.
 */
#include "SheetCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "formats/ImageFile.h"
#include "formats/RgbaImage.h"
#include "formats/SheetPacker.h"

namespace fs = std::filesystem;

namespace {

// Printed after every wrong-use message and returned by `usage()`.
const char* kUsage =
    "usage: qmd-pack sheet [--padding N] [--pot] [--pic PATH] DIR OUT_BASENAME\n"
    "Packs every frame picture below DIR into OUT_BASENAME.png and writes the sprite sheet\n"
    "OUT_BASENAME.xml that cuts the frames from it (making the folder of OUT_BASENAME).\n"
    "  DIR/<sprite>/<action>_<n>.png   one frame: folder = sprite name, <action> = action\n"
    "                                  name (may hold '_'), <n> = frame number; an action\n"
    "                                  plays its frames in the order of their numbers\n"
    "  DIR/<sprite>/<action>.txt       optional, one setting a line ('#' starts a comment):\n"
    "                                  fps N   frames per second (default 10)\n"
    "  The sprite's size is its largest frame; pictures keep their alpha channel.\n"
    "options:\n"
    "  --padding N   transparent pixels between frames (default 1)\n"
    "  --pot         make the sheet's width and height powers of two\n"
    "  --pic PATH    the picture as the sheet names it, relative to the game directory\n"
    "                (default: OUT_BASENAME.png as given, so run it from the game directory)\n";

// Frame rate of an action that has no settings file or no fps line.
constexpr double kDefaultFps = 10;

// `number` sets the play order and catches duplicates; `place` stays {0, 0} until `run` copies it
// from the packer's layout.
struct FrameFile {
    long number;
    std::string path;
    RgbaImage image;
    SheetPacker::Place place{0, 0};
};

struct Action {
    std::string name;
    double fps = kDefaultFps;
    std::vector<FrameFile> frames;
};

// The map keeps actions keyed by name and walks them in name order, and that order fixes both the
// packing order and the XML order.
struct Sprite {
    std::string name;
    std::map<std::string, Action> actions;
};

// Escapes the characters that would break a double-quoted XML attribute; single quotes pass
// through because every attribute here uses double quotes.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Default stream formatting, so 10 becomes "10" and 12.5 becomes "12.5", with no trailing zeros.
std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// "<action>_<n>.png": the action's name and the frame number; false for other names.
bool frameName(const std::string& file, std::string& action, long& n) {
    // Example: "walk_left_03.png" has the stem "walk_left_03", its last '_' splits off "03", so
    // the action is "walk_left" and n is 3; "_3.png", "walk_.png", "walk_3a.png" and ".png" itself
    // are rejected.
    const std::string suffix = ".png";
    if (file.size() <= suffix.size() ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string stem = file.substr(0, file.size() - suffix.size());
    const std::size_t cut = stem.rfind('_');
    if (cut == std::string::npos || cut == 0 || cut + 1 == stem.size()) {
        return false;
    }
    const std::string digits = stem.substr(cut + 1);
    // At most nine digits keep the value below 2^31, which is why `strtol`'s result needs no range
    // check.
    if (digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    action = stem.substr(0, cut);
    n = std::strtol(digits.c_str(), nullptr, 10);
    return true;
}

// Reads DIR/<sprite>/<action>.txt into the action.
bool readSettings(const fs::path& file, Action& action, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string where = file.string() + ":" + std::to_string(lineNumber) + ": ";
        // Everything from the first '#' is a comment; a line left blank is skipped below.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) {
            continue;
        }
        if (key == "fps") {
            double fps = 0;
            std::string rest;
            // Exactly one positive number: "fps 12" is taken, while "fps 0", "fps 12 24" and "fps
            // 12abc" are rejected.
            if (!(words >> fps) || fps <= 0 || (words >> rest)) {
                error = where + "fps wants one number above 0";
                return false;
            }
            action.fps = fps;
        } else if (key == "loop" || key == "loops") {
            error = where +
                    "a sheet has no loop setting: the script says how often an action repeats "
                    "(SpriteHolder:ShowAction(name, loops))";
            return false;
        } else {
            error = where + "unknown setting '" + key + "' (known: fps)";
            return false;
        }
    }
    return true;
}

// Reading stops at the first error, which is left in `code` for the caller. Entries are sorted so
// results do not depend on the filesystem's listing order; sorting by name puts "walk_10" before
// "walk_2", so frames are re-sorted by number later.
std::vector<fs::path> sortedEntries(const fs::path& dir, std::error_code& code) {
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(dir, code), end; !code && it != end; it.increment(code)) {
        entries.push_back(it->path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool collect(const fs::path& dir, std::vector<Sprite>& sprites, std::string& error) {
    std::error_code code;
    const std::vector<fs::path> top = sortedEntries(dir, code);
    if (code) {
        error = "cannot read " + dir.string() + ": " + code.message();
        return false;
    }
    for (const fs::path& spriteDir : top) {
        // Top-level files are ignored, except a loose .png, which is reported because it is almost
        // surely a misplaced frame.
        if (!fs::is_directory(spriteDir)) {
            if (spriteDir.extension() == ".png") {
                error = spriteDir.string() +
                        ": a frame belongs in its sprite's folder (DIR/<sprite>/<action>_<n>.png)";
                return false;
            }
            continue;
        }
        Sprite sprite;
        sprite.name = spriteDir.filename().string();
        std::vector<fs::path> settings;
        const std::vector<fs::path> files = sortedEntries(spriteDir, code);
        if (code) {
            error = "cannot read " + spriteDir.string() + ": " + code.message();
            return false;
        }
        for (const fs::path& file : files) {
            const std::string name = file.filename().string();
            // Settings are applied only after every frame is read, because "walk.txt" sorts before
            // "walk_1.png" ('.' before '_') and its action would not exist yet.
            if (file.extension() == ".txt") {
                settings.push_back(file);
                continue;
            }
            if (file.extension() != ".png") {
                continue;
            }
            std::string actionName;
            long n = 0;
            if (!frameName(name, actionName, n)) {
                error = file.string() + ": not a frame name (<action>_<n>.png, n a number)";
                return false;
            }
            // The first frame of an action creates its map entry.
            Action& action = sprite.actions[actionName];
            action.name = actionName;
            for (const FrameFile& other : action.frames) {
                // "walk_1.png" and "walk_01.png" both yield frame 1 and are reported here.
                if (other.number == n) {
                    error = file.string() + ": frame " + std::to_string(n) + " of '" + actionName +
                            "' is also " + other.path;
                    return false;
                }
            }
            FrameFile frame{n, file.string(), RgbaImage()};
            // On failure, `error` already holds the loader's message.
            if (!ImageFile::load(frame.path, frame.image, error)) {
                return false;
            }
            action.frames.push_back(std::move(frame));
        }
        for (const fs::path& file : settings) {
            const std::string actionName = file.stem().string();
            // A settings file must name an action by its stem: "walk.txt" matches frames
            // "walk_<n>.png".
            auto found = sprite.actions.find(actionName);
            if (found == sprite.actions.end()) {
                error = file.string() + ": no frames of an action '" + actionName + "' beside it";
                return false;
            }
            if (!readSettings(file, found->second, error)) {
                return false;
            }
        }
        for (auto& entry : sprite.actions) {
            // Puts frames in numeric order, e.g. 2 before 10, which the name sort did not.
            std::sort(entry.second.frames.begin(), entry.second.frames.end(),
                      [](const FrameFile& a, const FrameFile& b) { return a.number < b.number; });
        }
        // Folders with no frames are left out of the sheet.
        if (!sprite.actions.empty()) {
            sprites.push_back(std::move(sprite));
        }
    }
    if (sprites.empty()) {
        error = "no frames below " + dir.string() + " (DIR/<sprite>/<action>_<n>.png)";
        return false;
    }
    return true;
}

// Reads `place`, so it must run after `run` has copied the packer's placements into the frames.
std::string sheetXml(const std::vector<Sprite>& sprites, const std::string& pic) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<Game>\n  <Sprites>\n";
    for (const Sprite& sprite : sprites) {
        int w = 0;
        int h = 0;
        for (const auto& entry : sprite.actions) {
            for (const FrameFile& f : entry.second.frames) {
                // Width and height are maximised separately, so they may come from different
                // frames.
                w = std::max(w, f.image.width());
                h = std::max(h, f.image.height());
            }
        }
        xml << "    <sprite name=\"" << escaped(sprite.name) << "\" pic=\"" << escaped(pic)
            << "\" alpha_channel=\"1\" w=\"" << w << "\" h=\"" << h << "\">\n";
        for (const auto& entry : sprite.actions) {
            const Action& action = entry.second;
            xml << "      <action name=\"" << escaped(action.name) << "\" fps=\""
                << number(action.fps) << "\">\n";
            for (const FrameFile& f : action.frames) {
                xml << "        <frame x=\"" << f.place.x << "\" y=\"" << f.place.y << "\" w=\""
                    << f.image.width() << "\" h=\"" << f.image.height() << "\"/>\n";
            }
            xml << "      </action>\n";
        }
        xml << "    </sprite>\n";
    }
    xml << "  </Sprites>\n</Game>\n";
    return xml.str();
}

// Failures at run time exit with 1, unlike wrong use, which exits with 2.
int fail(const std::string& message) {
    std::fprintf(stderr, "qmd-pack: %s\n", message.c_str());
    return 1;
}

// The usage text is appended so the user sees the accepted form beside the complaint.
int misuse(const std::string& message) {
    std::fprintf(stderr, "qmd-pack: %s\n%s", message.c_str(), kUsage);
    return 2;
}

}  // namespace

const char* SheetCommand::usage() {
    return kUsage;
}

int SheetCommand::run(int argc, char** argv) {
    int padding = 1;
    bool powerOfTwo = false;
    std::string pic;
    std::vector<std::string> operands;
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--padding" && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[i + 1], &end, 10);
            // Accepts only a whole number from 0 to 64 that fills the word.
            if (*end != '\0' || end == argv[i + 1] || value < 0 || value > 64) {
                return misuse(std::string("bad value for --padding: '") + argv[i + 1] +
                              "' (0 to 64)");
            }
            padding = static_cast<int>(value);
            ++i;
        } else if (word == "--pot") {
            powerOfTwo = true;
        } else if (word == "--pic" && i + 1 < argc) {
            pic = argv[++i];
        } else if (word == "--pic" || word == "--padding") {
            return misuse("option " + word + " needs a value");
        } else if (word.size() > 1 && word[0] == '-') {
            return misuse("unknown option for sheet: " + word);
        } else {
            operands.push_back(word);
        }
    }
    if (operands.size() != 2) {
        return misuse("sheet expects DIR OUT_BASENAME");
    }
    // `base` names both outputs; e.g. "img/hero" gives "img/hero.png" and "img/hero.xml", and by
    // default the sheet also calls its picture "img/hero.png".
    const std::string base = operands[1];
    if (pic.empty()) {
        pic = base + ".png";
    }
    std::vector<Sprite> sprites;
    std::string error;
    if (!collect(operands[0], sprites, error)) {
        return fail(error);
    }
    // Same nesting as the placement loop below, so sizes[i] and the i-th frame there are the same
    // picture.
    std::vector<SheetPacker::Size> sizes;
    for (const Sprite& sprite : sprites) {
        for (const auto& entry : sprite.actions) {
            for (const FrameFile& f : entry.second.frames) {
                sizes.push_back(SheetPacker::Size{f.image.width(), f.image.height()});
            }
        }
    }
    // The loop below reads `layout.places` by that same index, so it relies on places[i] belonging
    // to sizes[i].
    const SheetPacker::Layout layout = SheetPacker::pack(sizes, padding, powerOfTwo);
    RgbaImage sheet(layout.width, layout.height);
    std::size_t i = 0;
    for (Sprite& sprite : sprites) {
        for (auto& entry : sprite.actions) {
            for (FrameFile& f : entry.second.frames) {
                // Kept in the frame so `sheetXml` can write the rectangle.
                f.place = layout.places[i++];
                sheet.paste(f.image, f.place.x, f.place.y);
            }
        }
    }
    // The output's folder is made when missing (img/ of a fresh game directory).
    const fs::path folder = fs::path(base).parent_path();
    std::error_code code;
    // A bare name such as "hero" has no folder part and needs none.
    if (!folder.empty()) {
        fs::create_directories(folder, code);
    }
    // The PNG is written first, so a failed XML write leaves the new PNG in place.
    if (!ImageFile::savePng(sheet, base + ".png", error)) {
        return fail(error);
    }
    std::ofstream xml(base + ".xml", std::ios::binary | std::ios::trunc);
    xml << sheetXml(sprites, pic);
    xml.close();
    // Checked after `close` so that errors while flushing are caught too.
    if (!xml) {
        return fail("cannot write " + base + ".xml: " + std::strerror(errno));
    }
    std::printf("%s.png: %zu frames of %zu sprites, %d x %d\n", base.c_str(), sizes.size(),
                sprites.size(), layout.width, layout.height);
    return 0;
}
