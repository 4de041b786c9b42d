/*
 * Builds the scene: it opens the screen, writes a one-colour 16 x 16 tile picture and a sheet
 * naming sprite "tile" into the temporary directory, and loads that sheet. Only then does it
 * switch to the virtual clock and wire the GUI to the graphics and input. If the screen fails to
 * open, the constructor returns early, leaving mReady false and the GUI unwired.
 */
#include "WidgetScene.h"

#include "SdlTestSupport.h"
#include "platform/EngineClock.h"

WidgetScene::WidgetScene() : mScreen(startVideo(kWidth, kHeight, 16)) {
    if (mScreen == nullptr) {
        return;
    }
    SDL_Surface* picture = makePicture(16, 16);
    fillRect(picture, 0, 0, 16, 16, 0xFAC828);
    mDir.writePicture("tile.png", picture);
    SDL_FreeSurface(picture);
    mDir.write("sheet.xml",
               "<Game><Sprites><tile name=\"tile\" pic=\"tile.png\" w=\"16\" h=\"16\">"
               "<show name=\"show\" fps=\"1\"><f x=\"0\" y=\"0\" w=\"16\" h=\"16\"/></show>"
               "</tile></Sprites></Game>");
    mReady = mManager.loadXml("sheet.xml", true);
    EngineClock::useVirtual(true);
    mGraphics.setTarget(mScreen);
    mGui.setGraphics(&mGraphics);
    mGui.setInput(&mInput);
}

WidgetScene::~WidgetScene() {
    EngineClock::useVirtual(false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Each GUI from here points at the scene's graphics and input, so it must not outlive the scene.
std::unique_ptr<ScreenGui> WidgetScene::makeGui() {
    auto gui = std::make_unique<ScreenGui>();
    gui->setGraphics(&mGraphics);
    gui->setInput(&mInput);
    return gui;
}
