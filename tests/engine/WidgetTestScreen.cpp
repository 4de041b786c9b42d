/*
 * Sets up and tears down the shared screen for the widget tests, and drives it. frame advances the
 * engine clock by one frame before the GUI's logic and drawing. mouse and tap queue SDL events
 * into the GUI's input, which the next logic call reads. A separate loader writes a small sheet
 * for widgets that draw sprites.
 */
#include "WidgetTestScreen.h"

#include <stdexcept>

#include "SdlEvents.h"
#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "platform/EngineClock.h"
#include "sprites/SpriteManager.h"

WidgetTestScreen::WidgetTestScreen() {
    mScreen = startVideo(kWidth, kHeight, 16);
    if (mScreen == nullptr) {
        throw std::runtime_error("no video");
    }
    // The virtual clock is switched on before any widget runs logic, so glides measure only the
    // time tests advance. The destructor switches it back off.
    EngineClock::useVirtual(true);
    mGraphics.setTarget(mScreen);
    mTop.setDimension(gcn::Rectangle(0, 0, kWidth, kHeight));
    mTop.setOpaque(true);
    mTop.setBaseColor(gcn::Color(0, 0, 0));
    mGui.setGraphics(&mGraphics);
    mGui.setInput(&mInput);
    mGui.setTabbingEnabled(false);
    mGui.setTop(&mTop);
}

WidgetTestScreen::~WidgetTestScreen() {
    EngineClock::useVirtual(false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WidgetTestScreen::frame() {
    EngineClock::advanceFrame();
    logic();
    draw();
}

void WidgetTestScreen::mouse(Uint8 type, int x, int y) {
    mInput.pushInput(sdlMouseEvent(type, x, y));
}

void WidgetTestScreen::tap(int x, int y) {
    // Both events are queued before the frame, so one logic pass handles the press and the release
    // together.
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    mouse(SDL_MOUSEBUTTONUP, x, y);
    frame();
}

bool loadWidgetSprites(const TempAppDir& dir, SpriteManager& manager) {
    // Rows 0 to 119 are the cyan "panel" frame, and the 16 x 16 yellow block at y = 120 is the
    // "tile" frame.
    SDL_Surface* picture = makePicture(200, 136);
    fillRect(picture, 0, 0, 200, 120, 0x00FFFF);
    fillRect(picture, 0, 120, 16, 16, 0xFFFF00);
    dir.writePicture("img/widgets.png", picture);
    SDL_FreeSurface(picture);
    dir.write("widgets.xml",
              "<Game><Sprites>"
              "<panel name=\"panel\" pic=\"img/widgets.png\" w=\"200\" h=\"120\">"
              "<show name=\"show\" fps=\"1\"><f x=\"0\" y=\"0\" w=\"200\" h=\"120\"/></show>"
              "</panel>"
              "<tile name=\"tile\" pic=\"img/widgets.png\" w=\"16\" h=\"16\">"
              "<show name=\"show\" fps=\"1\"><f x=\"0\" y=\"120\" w=\"16\" h=\"16\"/></show>"
              "</tile>"
              "</Sprites></Game>");
    return manager.loadXml("widgets.xml", true) && manager.findSprite("tile") != nullptr &&
           manager.findSprite("panel") != nullptr;
}
