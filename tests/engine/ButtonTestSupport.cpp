/*
 * Builds the button tests' screen: a 320 x 40 sheet of colour blocks written as a PNG, and an XML
 * sprite list whose frames cut those blocks out, loaded into the sprite manager. Guichan images
 * then load through the SDL loader and SDL_ttf is started, both undone by the destructor.
 */
#include "ButtonTestSupport.h"

#include <SDL_ttf.h>
#include <guichan/actionevent.hpp>
#include <guichan/image.hpp>

#include <stdexcept>

void ActionLog::action(const gcn::ActionEvent& event) {
    mIds.push_back(event.getId());
}

ButtonTestScreen::ButtonTestScreen() {
    SDL_Surface* picture = makePicture(320, 40);
    const Uint32 looks[] = {kFocusLook, kPressLook, kUnpressLook, kCheckedLook, kUncheckedLook};
    // Five 40 x 20 blocks side by side at x 0, 40, 80, 120 and 160, in the order the XML frames
    // use.
    for (int i = 0; i < 5; ++i) {
        fillRect(picture, i * 40, 0, 40, 20, looks[i]);
    }
    fillRect(picture, 200, 0, 20, 20, kIconLook);
    fillRect(picture, 240, 0, 10, 10, kRingLook);
    mDir.writePicture("img/buttons.png", picture);
    SDL_FreeSurface(picture);
    // One action element holding one frame at (x, 0): frame(press, 40, 40, 20) yields a press
    // element at fps 1 that cuts out the press block.
    auto frame = [](const char* action, int x, int w, int h, const char* fps = "1") {
        return std::string("<") + action + " name=\"" + action + "\" fps=\"" + fps + "\"><f x=\"" +
               std::to_string(x) + "\" y=\"0\" w=\"" + std::to_string(w) + "\" h=\"" +
               std::to_string(h) + "\"/></" + action + ">";
    };
    const std::string pic = " pic=\"img/buttons.png\"";
    mDir.write("buttons.xml",
               "<Game><Sprites>"
               "<button name=\"button\"" +
                   pic + " w=\"40\" h=\"20\">" + frame("focus", 0, 40, 20) +
                   frame("press", 40, 40, 20) + frame("unpress", 80, 40, 20) +
                   frame("checked", 120, 40, 20) + frame("unchecked", 160, 40, 20) +
                   "</button>"
                   "<radio name=\"radio\"" +
                   pic + " w=\"40\" h=\"20\">" + frame("checked", 120, 40, 20) +
                   frame("unchecked", 160, 40, 20) +
                   "</radio>"
                   "<blink name=\"blink\"" +
                   pic +
                   " w=\"40\" h=\"20\">"
                   "<focus name=\"focus\" fps=\"5\"><f x=\"0\" y=\"0\" w=\"40\" h=\"20\"/>"
                   "<f x=\"40\" y=\"0\" w=\"40\" h=\"20\"/></focus>" +
                   frame("checked", 120, 40, 20) + frame("unchecked", 160, 40, 20) +
                   "</blink>"
                   "<icon name=\"icon\"" +
                   pic + " w=\"20\" h=\"20\">" + frame("focus", 200, 20, 20) +
                   "</icon>"
                   "<ring name=\"ring\"" +
                   pic + " w=\"10\" h=\"10\">" + frame("focus", 240, 10, 10) +
                   "</ring>"
                   "</Sprites></Game>");
    // Construction fails outright if the XML does not load or a sprite the tests rely on is
    // absent, before any global loader is set.
    if (!mManager.loadXml("buttons.xml", true) || mManager.findSprite("button") == nullptr ||
        mManager.findSprite("blink") == nullptr || mManager.findSprite("ring") == nullptr) {
        throw std::runtime_error("the button sprites do not load");
    }
    gcn::Image::setImageLoader(&mLoader);
    if (TTF_Init() != 0) {
        throw std::runtime_error("no SDL_ttf");
    }
}

ButtonTestScreen::~ButtonTestScreen() {
    // Clears the global loader before mLoader, a member, is destroyed.
    gcn::Image::setImageLoader(nullptr);
    TTF_Quit();
}
