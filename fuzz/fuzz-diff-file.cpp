// Fuzzes difference files: each input is a difference file read for a few picture and widget
// sizes; then, with a small picture pair on screen, the regions it gives are tapped, hinted,
// thinned and drawn in both views, with debug off and on. Checks: sanitizers, plus the
// reader's own promises (a refused file leaves no regions; a read one gives one region per
// element child of the root).
//
// SDL runs on the dummy driver with a video mode (images are converted to the display
// format). The pictures and the marker images are made once in a temporary application
// directory; the edge images are shorter than most frame sides, as a careless artist's
// would be. The markup dictionary helps: -dict=xml.dict.
#include <SDL.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Check.h"
#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "game/DiffFileReader.h"
#include "game/DiffRegion.h"
#include "game/PicturePair.h"
#include "formats/ScrambledXmlDocument.h"

namespace {

constexpr int kPictureWidth = 24;
constexpr int kPictureHeight = 16;
constexpr std::size_t kMaxDrawnRegions = 2048;

SDL_Surface* gScreen = nullptr;

void writePicture(const TempAppDir& dir, const std::string& name, int width, int height,
                  Uint8 blue) {
    SDL_Surface* s = makePicture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            fillRect(s, x, y, 1, 1, (x * 10 & 0xFF) << 16 | (y * 10 & 0xFF) << 8 | blue,
                     (x + y) % 3 ? 255 : 128);
        }
    }
    dir.writePicture(name, s);
    SDL_FreeSurface(s);
}

// The number of element children of the document's first element.
std::size_t regionElements(const std::uint8_t* data, std::size_t size) {
    ScrambledXmlDocument document;
    document.loadBytes(reinterpret_cast<const char*>(data), size);
    std::size_t count = 0;
    if (const TiXmlElement* root = document.FirstChildElement()) {
        for (const TiXmlElement* e = root->FirstChildElement(); e != nullptr;
             e = e->NextSiblingElement()) {
            ++count;
        }
    }
    return count;
}

void drawBoth(const SDL_Rect& area, Uint32 now) {
    gPicturePair.draw(gScreen, area, true, now);
    gPicturePair.draw(gScreen, area, false, now);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gScreen = startVideo(64, 48, 16);
    check(gScreen != nullptr);
    static const TempAppDir dir;  // the run's application directory, removed when it ends
    writePicture(dir, "p.png", kPictureWidth, kPictureHeight, 0x40);
    writePicture(dir, "p_diff.png", kPictureWidth, kPictureHeight, 0xC0);
    writePicture(dir, "line.png", 30, 2, 0x10);
    writePicture(dir, "target_corner.png", 6, 6, 0x20);
    writePicture(dir, "target_line.png", 10, 2, 0x30);
    writePicture(dir, "target_vline.png", 2, 10, 0x50);
    writePicture(dir, "help_corner.png", 5, 7, 0x60);
    writePicture(dir, "help_line.png", 40, 1, 0x70);
    writePicture(dir, "help_vline.png", 3, 4, 0x80);
    dir.write("p.xml", "<r w=\"24\" h=\"16\"/>");
    gPicturePair.setGameImgPath(".");
    check(gPicturePair.setPic("p.png", kPictureHeight) && gPicturePair.hasPictures());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    const std::size_t elements = regionElements(data, size);

    struct Sizes {
        int pictureWidth;
        int pictureHeight;
        int widgetHeight;
    };
    const Sizes sizes[] = {{240, 160, 160}, {480, 320, 200}, {1, 5000, -7}, {0, 16, 16}};
    for (const Sizes& s : sizes) {
        std::vector<DiffRegion> regions(2);
        const bool read = DiffFileReader::readBytes(text, size, s.pictureWidth, s.pictureHeight,
                                                    s.widgetHeight, regions);
        check(read ? regions.size() == elements : regions.empty());
        check(s.pictureWidth > 0 || !read);
    }

    const int widgetHeight = static_cast<int>(size % 40);
    if (!DiffFileReader::readBytes(text, size, kPictureWidth, kPictureHeight, widgetHeight) ||
        gDiffRegions.size() > kMaxDrawnRegions) {
        gDiffRegions.clear();
        return 0;
    }
    gPicturePair.setDebugMode(false);
    const SDL_Rect areas[] = {{0, 0, 64, 48}, {20, 10, 16, 12}, {-5, 40, 30, 30}};
    for (const SDL_Rect& area : areas) {
        drawBoth(area, 100000);
    }
    Uint32 now = 100000;
    for (int y = -20; y < 40; y += 7) {
        for (int x = -20; x < 50; x += 9) {
            const std::size_t foundBefore = static_cast<std::size_t>(
                std::count_if(gDiffRegions.begin(), gDiffRegions.end(),
                              [](const DiffRegion& r) { return r.found; }));
            const TapOutcome outcome = gPicturePair.tap(x, y, 30, widgetHeight, now += 50);
            const std::size_t foundAfter = static_cast<std::size_t>(
                std::count_if(gDiffRegions.begin(), gDiffRegions.end(),
                              [](const DiffRegion& r) { return r.found; }));
            check(outcome != TapOutcome::Ignored);
            check(foundAfter == foundBefore + (outcome == TapOutcome::Hit ? 1 : 0));
            check(outcome == TapOutcome::Hit || gPicturePair.lastMiss() == now);
        }
        gPicturePair.help();
        drawBoth(areas[y % 3 == 0 ? 0 : 1], now);
    }
    gPicturePair.setDiffNumber(static_cast<int32_t>(size % 5));
    check(gDiffRegions.size() == std::min(size % 5, elements));
    for (const SDL_Rect& area : areas) {
        drawBoth(area, now);
    }
    gPicturePair.setDebugMode(true);
    for (const SDL_Rect& area : areas) {
        drawBoth(area, now + 1000);
    }
    gDiffRegions.clear();
    return 0;
}
