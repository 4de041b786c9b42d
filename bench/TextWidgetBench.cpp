// Text widget drawing costs on a 240 x 320 16-bit screen (the game's mode) on SDL's dummy
// driver, drawn as the GUI draws a widget (its clip area pushed):
//   ScoreLabelDraw: a 20-character score label whose 20 slots are all rolling, against the 20
//     bare SDL blits of the same strip cells. Goal: ratio at most 1.5.
//   TextBoxRows: a 20-row TextBox with a TrueType font (DejaVu Sans, 12 points), unchanged
//     between draws, against the 20 bare blits of its cached row surfaces. Goal: ratio at
//     most 1.5.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <guichan/rectangle.hpp>

#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "platform/EngineClock.h"
#include "sprites/SpriteDef.h"
#include "sprites/SpriteInstance.h"
#include "sprites/SpriteManager.h"
#include "sprites/SpritePicture.h"
#include "widgets/ScoreLabel.h"
#include "widgets/ScreenGraphics.h"
#include "widgets/TextBox.h"
#include "widgets/TrueType_Font.h"

namespace {

const gcn::Rectangle kScoreWidget(10, 20, 200, 20);
const gcn::Rectangle kBoxWidget(20, 10, 200, 300);

// The screen, the graphics, the virtual clock, and a manager with the sprite "strip": 10 x 220,
// eleven 20-row cells of distinct colours.
class TextScene {
  public:
    TextScene() : mScreen(startVideo(240, 320, 16)) {
        mGraphics.setTarget(mScreen);
        EngineClock::useVirtual(true);
        if (mScreen == nullptr) {
            return;
        }
        SDL_Surface* strip = makePicture(10, 220);
        for (int k = 0; k < 11; ++k) {
            fillRect(strip, 0, k * 20, 10, 20,
                     (k % 10) * 24 << 16 | 128 << 8 | (248 - (k % 10) * 24));
        }
        mDir.writePicture("strip.png", strip);
        SDL_FreeSurface(strip);
        mDir.write("sheet.xml",
                   "<Game><Sprites><strip name=\"strip\" pic=\"strip.png\"/></Sprites></Game>");
        mReady = mManager.loadXml("sheet.xml", true);
    }
    ~TextScene() {
        EngineClock::useVirtual(false);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void begin(const gcn::Rectangle& widget) {
        mGraphics._beginDraw();
        mGraphics.pushClipArea(widget);
    }
    void end() {
        mGraphics.popClipArea();
        mGraphics._endDraw();
    }

    // A score label of 20 characters, every slot rolling (400 ms into its roll).
    bool rollingLabel(ScoreLabel*& label) {
        if (!mReady) {
            return false;
        }
        label = new ScoreLabel(&mManager, nullptr, nullptr, "strip", "0123456789");
        label->setDimension(kScoreWidget);
        label->setScore("00000000000000000000");
        label->setScore("12345678912345678912");
        EngineClock::advanceVirtual(400);
        return label->strip().sprite() != nullptr;
    }

    SDL_Surface* mScreen;
    ScreenGraphics mGraphics;
    SpriteManager mManager;

  private:
    bool mReady = false;
    TempAppDir mDir;
};

void scoreLabelBareBlits(benchmark::State& state) {
    TextScene scene;
    ScoreLabel* label = nullptr;
    if (!scene.rollingLabel(label)) {
        delete label;
        state.SkipWithError("no strip");
        return;
    }
    SDL_Surface* strip = label->strip().sprite()->currentDef()->picture()->surface();
    std::vector<SDL_Rect> cells;
    for (int i = 0; i < ScoreLabel::kSlotCount; ++i) {
        cells.push_back(
            SDL_Rect{0, static_cast<Sint16>(label->offsetAt(i, EngineClock::now())), 10, 20});
    }
    for (auto _ : state) {
        scene.begin(kScoreWidget);
        for (int i = 0; i < ScoreLabel::kSlotCount; ++i) {
            SDL_Rect from = cells[i];
            SDL_Rect to{static_cast<Sint16>(kScoreWidget.x + i * 10),
                        static_cast<Sint16>(kScoreWidget.y), 0, 0};
            SDL_BlitSurface(strip, &from, scene.mScreen, &to);
        }
        scene.end();
    }
    delete label;
}

void scoreLabelDraw(benchmark::State& state) {
    TextScene scene;
    ScoreLabel* label = nullptr;
    if (!scene.rollingLabel(label)) {
        delete label;
        state.SkipWithError("no strip");
        return;
    }
    for (auto _ : state) {
        scene.begin(kScoreWidget);
        label->draw(&scene.mGraphics);
        scene.end();
    }
    delete label;
}

// A 20-row text box drawn once, so that its rows are cached.
bool preparedBox(TextScene& scene, TrueType_Font& font, TextBox& box) {
    if (!font.load(kDejaVuSans, 12)) {
        return false;
    }
    box.setFont(&font);
    box.setDimension(kBoxWidget);
    box.setCaptionColor(255, 255, 255);
    std::string text;
    for (int i = 0; i < 20; ++i) {
        text += (i > 0 ? "\\n" : "") + std::string("Row ") + std::to_string(i) + " of the box";
    }
    box.setText(text);
    scene.begin(kBoxWidget);
    box.draw(&scene.mGraphics);
    scene.end();
    return box.captionCache().surface(19) != nullptr;
}

void textBoxBareBlits(benchmark::State& state) {
    TextScene scene;
    TrueType_Font font;
    TextBox box;
    if (!preparedBox(scene, font, box)) {
        state.SkipWithError("no font");
        return;
    }
    for (auto _ : state) {
        scene.begin(kBoxWidget);
        for (int i = 0; i < 20; ++i) {
            SDL_Rect to{static_cast<Sint16>(kBoxWidget.x), static_cast<Sint16>(kBoxWidget.y), 0, 0};
            SDL_BlitSurface(box.captionCache().surface(i), nullptr, scene.mScreen, &to);
        }
        scene.end();
    }
}

void textBoxDraw(benchmark::State& state) {
    TextScene scene;
    TrueType_Font font;
    TextBox box;
    if (!preparedBox(scene, font, box)) {
        state.SkipWithError("no font");
        return;
    }
    for (auto _ : state) {
        scene.begin(kBoxWidget);
        box.draw(&scene.mGraphics);
        scene.end();
    }
}

}  // namespace

BENCHMARK(scoreLabelBareBlits)->Name("ScoreLabelDraw/baseline");
BENCHMARK(scoreLabelDraw)->Name("ScoreLabelDraw/subject");
BENCHMARK(textBoxBareBlits)->Name("TextBoxRows/baseline");
BENCHMARK(textBoxDraw)->Name("TextBoxRows/subject");
