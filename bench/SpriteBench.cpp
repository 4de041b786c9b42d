// Sprite drawing costs, measured on a 64 x 64 frame on a 240 x 320 16-bit screen (the game's
// mode) on SDL's dummy driver:
//   SpriteRotateCached: a rotated, unzoomed frame whose angle moves by less than 2 degrees
//     between draws (the cached image is reused) against one rotated afresh at every draw.
//   SpriteDraw: an unrotated frame drawn by its sprite instance against the bare SDL blit of
//     the frame's rectangle.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "sprites/SpriteAction.h"
#include "sprites/SpriteDef.h"
#include "sprites/SpriteInstance.h"
#include "sprites/SpriteManager.h"
#include "sprites/SpritePicture.h"

namespace {

constexpr int kSide = 64;

// The screen, a manager with one sprite "s" whose action "a" has one 64 x 64 frame at (0, 0)
// of a 128 x 64 picture, and its temporary application directory.
class SpriteScene {
  public:
    SpriteScene() : mScreen(startVideo(240, 320, 16)) {
        if (mScreen == nullptr) {
            return;
        }
        SDL_Surface* picture = makePicture(2 * kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < 2 * kSide; ++x) {
                fillRect(picture, x, y, 1, 1, (x * 4 & 0xFF) << 16 | (y * 4 & 0xFF) << 8 | 128);
            }
        }
        mDir.writePicture("strip.png", picture);
        SDL_FreeSurface(picture);
        mDir.write("sheet.xml",
                   "<Game><Sprites><s name=\"s\" pic=\"strip.png\" w=\"64\" h=\"64\">"
                   "<a name=\"a\" fps=\"1\"><f x=\"0\" y=\"0\" w=\"64\" h=\"64\"/></a>"
                   "</s></Sprites></Game>");
        if (mManager.loadXml("sheet.xml", true)) {
            mAction = mManager.findSprite("s")->findAction("a");
        }
    }
    ~SpriteScene() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    bool ready() const { return mAction != nullptr && mAction->picture()->surface() != nullptr; }

    SDL_Surface* mScreen;
    SpriteManager mManager;
    SpriteAction* mAction = nullptr;

  private:
    TempAppDir mDir;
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
