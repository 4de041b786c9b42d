// Fuzzes sprite sheets: each input is a sheet document that SpriteManager loads; every sprite
// it defines is then played, zoomed, rotated and drawn onto a 16-bit screen, and the pictures
// are switched to language variants, released and reloaded. Checks: sanitizers, plus the
// model's own invariants (frame counts, zoom caches lined up with the frames).
//
// SDL runs on the dummy driver with a video mode (pictures are converted to the display
// format); the pictures sheets may name ("a.png", "b.png", "c.bmp") are made once in a
// temporary application directory. Sheets that cannot be loaded are not reported on standard
// error (SpriteManager::setReportLoadErrors): most inputs are such sheets, and a line for each
// would fill the log and hold the target up wherever standard error is slow. Inputs asking for
// frames or zooms that would make huge surfaces are skipped: drawing them is correct but too
// slow and too large for fuzzing.
#include <SDL.h>
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Check.h"
#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "platform/EngineClock.h"
#include "formats/ScrambledXmlDocument.h"
#include "sprites/PngWriter.h"
#include "sprites/SheetAttributes.h"
#include "sprites/SpriteAction.h"
#include "sprites/SpriteDef.h"
#include "sprites/SpriteInstance.h"
#include "sprites/SpriteManager.h"
#include "sprites/SpritePicture.h"

namespace {

constexpr int kMaxSide = 256;
constexpr double kMaxZoom = 4.0;
constexpr int kMaxSprites = 8;
constexpr int kMaxActions = 4;

SDL_Surface* gScreen = nullptr;
std::string gSheetPath;

void writePicture(const std::string& path, int width, int height, bool alpha) {
    SDL_Surface* s = makePicture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Uint8 a = alpha ? static_cast<Uint8>(x * 32) : 255;
            const bool magenta = (x + y) % 5 == 0;
            fillRect(s, x, y, 1, 1, magenta ? 0xFF00FF : (x * 16 & 0xFF) << 16 | (y * 16 & 0xFF),
                     a);
        }
    }
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".bmp") == 0) {
        SDL_SaveBMP(s, path.c_str());
    } else {
        PngWriter::save(s, path);
    }
    SDL_FreeSurface(s);
}

// Whether the document keeps to sizes that draw quickly: every size attribute and every
// zoom within bounds (elements at any depth; the manager ignores most of them).
bool modest(const TiXmlNode* node) {
    for (const TiXmlNode* child = node->FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        if (const TiXmlElement* element = child->ToElement()) {
            for (const char* name : {"w", "h", "width", "height"}) {
                int32_t value = 0;
                if (SheetAttributes::readInt(element, name, value) &&
                    (value > kMaxSide || value < -kMaxSide)) {
                    return false;
                }
            }
            double zoom = 0.0;
            if (SheetAttributes::readReal(element, "zoom", zoom) &&
                (zoom > kMaxZoom || zoom < -kMaxZoom)) {
                return false;
            }
        }
        if (!modest(child)) {
            return false;
        }
    }
    return true;
}

void checkDefinition(const SpriteDef& def) {
    for (const auto& [name, action] : def.actions()) {
        check(action->frameCount() == static_cast<int32_t>(action->frames().size()));
        check(action->zoomedSurfaces().size() == action->scaledFrames().size());
        check(action->zoomedSurfaces().empty() ||
              action->zoomedSurfaces().size() == action->frames().size());
    }
}

void play(SpriteManager& manager, const std::string& name, const SpriteDef& def) {
    int actions = 0;
    for (const auto& [actionName, action] : def.actions()) {
        if (++actions > kMaxActions) {
            break;
        }
        std::unique_ptr<SpriteInstance> sprite(SpriteInstance::create(&manager, name.c_str()));
        check(sprite != nullptr);
        sprite->playAction(actionName.c_str(), actions % 2 == 0 ? -1 : 1, true);
        sprite->setPosition(actions * 7 - 10, 20 - actions * 5);
        for (int step = 0; step < 8; ++step) {
            EngineClock::advanceFrame();
            if (step == 3) {
                sprite->setZoomSize(24, 12);
                check(sprite->ownDef() != nullptr);
                checkDefinition(*sprite->ownDef());
            } else if (step == 6) {
                sprite->setZoomSize(def.width(), def.height());
            }
            sprite->setAngle(step % 3 == 0 ? 0.0f : static_cast<float>(step * 47 - 90));
            sprite->setAlpha(step * 40);
            sprite->logic();
            sprite->draw(gScreen);
        }
        sprite->showFrame(actionName.c_str(), actions - 2);
        sprite->draw(gScreen);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gScreen = startVideo(64, 48, 16);
    check(gScreen != nullptr);
    // The run's application directory, removed when it ends; in memory where the system has
    // it: a file written per input on a busy disk would make the target wait more than it runs.
    static const TempAppDir dir(TempDir::Where::kMemory);
    writePicture(dir.path("a.png"), 32, 16, false);
    writePicture(dir.path("b.png"), 8, 8, true);
    writePicture(dir.path("c.bmp"), 16, 16, false);
    gSheetPath = dir.path("sheet.xml");
    EngineClock::useVirtual(true);
    SpriteManager::setReportLoadErrors(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        ScrambledXmlDocument probe;
        probe.loadBytes(reinterpret_cast<const char*>(data), size);
        if (!modest(&probe)) {
            return -1;
        }
    }
    FILE* file = std::fopen(gSheetPath.c_str(), "wb");
    if (file == nullptr) {
        std::abort();
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    SpriteManager manager;
    const bool loadImages = size % 2 == 0;
    manager.loadXml("sheet.xml", loadImages);
    manager.loadXml("sheet.xml", true);  // the same sheet again defines nothing new
    int sprites = 0;
    for (const auto& [name, def] : manager.sprites()) {
        checkDefinition(*def);
        if (++sprites <= kMaxSprites) {
            play(manager, name, *def);
        }
    }
    manager.changeLang("en");
    manager.freeImageMemory();
    manager.changeLang("de");
    manager.reloadImageMemory();
    sprites = 0;
    for (const auto& [name, def] : manager.sprites()) {
        if (++sprites <= 2) {
            play(manager, name, *def);
        }
    }
    return 0;
}
