// Generates the sample game's pictures, sprite sheets, fonts and sounds into OUT_DIR (the
// layout is described in demo/CMakeLists.txt); with --icon SIZE FILE, the game's menu icon
// (SIZE x SIZE pixels) into FILE instead.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FontGenerator.h"
#include "GameIcon.h"
#include "LoadingPicture.h"
#include "MarkerGenerator.h"
#include "SceneGenerator.h"
#include "SoundGenerator.h"
#include "SpriteSheetGenerator.h"

namespace {

// True when mkdir made the directory or something already exists at the path (EEXIST); any other
// failure, such as a missing parent, gives false.
bool makeDir(const std::string& path) {
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    // The icon form needs exactly "--icon SIZE FILE"; any other argument list falls through to the
    // OUT_DIR form below.
    if (argc == 4 && std::string(argv[1]) == "--icon") {
        // atoi gives 0 for text that is not a number, so a SIZE such as "abc" fails the range
        // check and exits with code 2.
        const int size = std::atoi(argv[2]);
        if (size < 16 || size > 512) {
            std::fprintf(stderr, "qmd-demo-assets: the icon size must be 16 to 512\n");
            return 2;
        }
        if (!GameIcon::write(size, argv[3], error)) {
            std::fprintf(stderr, "qmd-demo-assets: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: qmd-demo-assets OUT_DIR | --icon SIZE FILE\n");
        return 2;
    }
    const std::string out = argv[1];
    // The empty entry makes OUT_DIR itself first. Parents come before their children ("/img"
    // before "/img/ui") because makeDir creates one level only.
    for (const char* dir : {"", "/img", "/img/marker", "/img/scene", "/img/ui", "/img/font", "/xml",
                            "/sound", "/conf"}) {
        if (!makeDir(out + dir)) {
            std::fprintf(stderr, "qmd-demo-assets: cannot make %s%s\n", out.c_str(), dir);
            return 1;
        }
    }
    std::vector<SpriteSheetGenerator::Sheet> sheets;
    // The && chain stops at the first generator that fails and leaves that generator's message in
    // error; the generators after it are not run.
    const bool ok = LoadingPicture::write(out + "/img/loading.png", error) &&
                    MarkerGenerator::writeAll(out + "/img/marker", error) &&
                    SceneGenerator::writeAll(out + "/img/scene", error) &&
                    FontGenerator::writeAll(out + "/img/font", error) &&
                    SpriteSheetGenerator::writeAll(out, sheets, error) &&
                    SoundGenerator::writeAll(out + "/sound", error);
    // Exit code 1 means a generation failure, while 2 is kept for bad arguments.
    if (!ok) {
        std::fprintf(stderr, "qmd-demo-assets: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
