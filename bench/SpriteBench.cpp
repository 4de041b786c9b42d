// Sprite drawing costs, measured on a 64 x 64 frame on a 240 x 320 16-bit screen (the game's
// mode) on SDL's dummy driver:
//   SpriteRotateCached: a rotated, unzoomed frame whose angle moves by less than 2 degrees
//     between draws (the cached image is reused) against one rotated afresh at every draw.
//   SpriteDraw: an unrotated frame drawn by its sprite instance against the bare SDL blit of
//     the frame's rectangle.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/AppPaths.h"
#include "sprites/PngWriter.h"
#include "sprites/SpriteAction.h"
#include "sprites/SpriteDef.h"
#include "sprites/SpriteInstance.h"
#include "sprites/SpriteManager.h"
#include "sprites/SpritePicture.h"

namespace {

constexpr int kSide = 64;

// The screen, a manager with one sprite "s" whose action "a" has one 64 x 64 frame at (0, 0)
// of a 128 x 64 picture, and its temporary directory.
class SpriteScene {
  public:
    SpriteScene() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        mScreen = SDL_SetVideoMode(240, 320, 16, SDL_SWSURFACE);
        char dir[] = "/tmp/qmd-sprite-bench-XXXXXX";
        if (mScreen == nullptr || mkdtemp(dir) == nullptr) {
            return;
        }
        mDir = dir;
        mSavedAppDir = gAppDir;
        setAppDir(dir);
        SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 2 * kSide, kSide, 32, 0x000000FF,
                                                    0x0000FF00, 0x00FF0000, 0xFF000000);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < 2 * kSide; ++x) {
                SDL_Rect dot{static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
                SDL_FillRect(picture, &dot,
                             SDL_MapRGBA(picture->format, static_cast<Uint8>(x * 4),
                                         static_cast<Uint8>(y * 4), 128, 255));
            }
        }
        PngWriter::save(picture, mDir + "/strip.png");
        SDL_FreeSurface(picture);
        std::ofstream(mDir + "/sheet.xml")
            << "<Game><Sprites><s name=\"s\" pic=\"strip.png\" w=\"64\" h=\"64\">"
               "<a name=\"a\" fps=\"1\"><f x=\"0\" y=\"0\" w=\"64\" h=\"64\"/></a>"
               "</s></Sprites></Game>";
        if (mManager.loadXml("sheet.xml", true)) {
            mAction = mManager.findSprite("s")->findAction("a");
        }
    }
    ~SpriteScene() {
        if (!mDir.empty()) {
            setAppDir(mSavedAppDir.c_str());
            std::error_code ignored;
            std::filesystem::remove_all(mDir, ignored);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool ready() const { return mAction != nullptr && mAction->picture()->surface() != nullptr; }

    SDL_Surface* mScreen = nullptr;
    SpriteManager mManager;
    SpriteAction* mAction = nullptr;

  private:
    std::string mDir;
    std::string mSavedAppDir;
};

// Draws the frame rotated, the angle alternating between first and second.
void drawRotated(benchmark::State& state, float first, float second) {
    SpriteScene scene;
    if (!scene.ready()) {
        state.SkipWithError("no sprite");
        return;
    }
    bool flip = false;
    for (auto _ : state) {
        scene.mAction->drawActionFrame(scene.mScreen, 0, 80, 120, flip ? second : first, 255);
        flip = !flip;
    }
    const long expected = first - second >= 2.0f || second - first >= 2.0f
                              ? static_cast<long>(state.iterations())
                              : 1;
    if (scene.mAction->rotationBuilds() != expected) {
        state.SkipWithError("the rotation cache did not behave as planned");
    }
}

void spriteRotateFresh(benchmark::State& state) {
    drawRotated(state, 10.0f, 20.0f);
}

void spriteRotateCached(benchmark::State& state) {
    drawRotated(state, 10.0f, 10.5f);
}

void spriteDrawBlit(benchmark::State& state) {
    SpriteScene scene;
    if (!scene.ready()) {
        state.SkipWithError("no sprite");
        return;
    }
    SDL_Surface* picture = scene.mAction->picture()->surface();
    for (auto _ : state) {
        SDL_Rect from{0, 0, kSide, kSide};
        SDL_Rect to{80, 120, 0, 0};
        SDL_BlitSurface(picture, &from, scene.mScreen, &to);
    }
}

void spriteDrawInstance(benchmark::State& state) {
    SpriteScene scene;
    if (!scene.ready()) {
        state.SkipWithError("no sprite");
        return;
    }
    std::unique_ptr<SpriteInstance> sprite(SpriteInstance::create(&scene.mManager, "s"));
    sprite->playAction("a", -1, true);  // one frame: a still frame
    sprite->setPosition(80, 120);
    for (auto _ : state) {
        sprite->draw(scene.mScreen);
    }
}

}  // namespace

BENCHMARK(spriteRotateFresh)->Name("SpriteRotateCached/baseline");
BENCHMARK(spriteRotateCached)->Name("SpriteRotateCached/subject");
BENCHMARK(spriteDrawBlit)->Name("SpriteDraw/baseline");
BENCHMARK(spriteDrawInstance)->Name("SpriteDraw/subject");
