#include "runtime/FindDiffFrame.h"

#include "game/PicturePair.h"
#include "api/ScriptClasses.h"

FindDiffFrame::~FindDiffFrame() {
    gPicturePair.releaseAll();
}

void FindDiffFrame::init() {
    ScriptClasses::registerGameClasses(lua());
    GameFrame::init();
    mFpsEnabled = false;
}

void FindDiffFrame::run() {
    runPaced();
}
