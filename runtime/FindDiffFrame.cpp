/*
 * A game frame that opens the game's script modules before the shared start-up, then runs paced.
 */
#include "runtime/FindDiffFrame.h"

#include "game/PicturePair.h"
#include "api/ScriptModules.h"

FindDiffFrame::~FindDiffFrame() {
    gPicturePair.releaseAll();
}

void FindDiffFrame::init() {
    ScriptModules::open(lua(), ScriptModules::Step::kGame);
    GameFrame::init();
    mFpsEnabled = false;
}

void FindDiffFrame::run() {
    runPaced();
}
