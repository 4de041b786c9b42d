/*
 * Connects a picture widget to the shared puzzle. Drawing, taps and every script call are passed
 * to gPicturePair, and the widget itself keeps only whether it is the main one. It listens to its
 * own mouse events from construction to destruction.
 */
#include "game/FindDiffPic.h"

#include <guichan/graphics.hpp>
#include <guichan/mouseevent.hpp>
#include <guichan/sdl/sdlgraphics.hpp>

#include "game/DiffRegion.h"
#include "game/PicturePair.h"
#include "platform/EngineClock.h"

FindDiffPic::FindDiffPic() {
    gPicturePair.resetForNewWidget();
    gcn::Widget::addMouseListener(this);
}

FindDiffPic::~FindDiffPic() {
    gcn::Widget::removeMouseListener(this);
}

void FindDiffPic::draw(gcn::Graphics* graphics) {
    // Only an SDL graphics backend offers a surface to blit onto; with any other backend the
    // widget draws nothing.
    auto* screen = dynamic_cast<gcn::SDLGraphics*>(graphics);
    if (screen == nullptr || screen->getTarget() == nullptr) {
        return;
    }
    const gcn::ClipRectangle& clip = graphics->getCurrentClipArea();
    // The current clip area on the target is the widget's visible part, and the pair centres the
    // picture in it.
    const SDL_Rect area{static_cast<Sint16>(clip.x), static_cast<Sint16>(clip.y),
                        static_cast<Uint16>(clip.width), static_cast<Uint16>(clip.height)};
    gPicturePair.draw(screen->getTarget(), area, mIsMain, EngineClock::now());
}

void FindDiffPic::mouseClicked(gcn::MouseEvent& event) {
    const TapOutcome outcome =
        gPicturePair.tap(event.getX(), event.getY(), getWidth(), getHeight(), EngineClock::now());
    if (outcome != TapOutcome::Ignored && sOnHit != nullptr) {
        sOnHit(outcome == TapOutcome::Hit);
    }
}

bool FindDiffPic::setPic(const char* path) {
    // A failed load leaves mIsMain as it was.
    if (gPicturePair.setPic(path, getHeight())) {
        mIsMain = true;
    }
    return false;
}

void FindDiffPic::setDiffNumber(int32_t n) {
    gPicturePair.setDiffNumber(n);
}

const char* FindDiffPic::picProblem() const {
    const std::string& problem = gPicturePair.problem();
    // The pointer refers to the shared string and changes with the next setPic or widget reset.
    return problem.empty() ? nullptr : problem.c_str();
}

std::size_t FindDiffPic::diffCount() const {
    return gDiffRegions.size();
}

void FindDiffPic::help() {
    gPicturePair.help();
}

void FindDiffPic::setGameImgPath(const char* directory) {
    gPicturePair.setGameImgPath(directory);
}

void FindDiffPic::setDebugMode(bool on) {
    gPicturePair.setDebugMode(on);
}
