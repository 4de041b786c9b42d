/*
 * Sets up the sprite tests' loop on virtual engine time: the clock is switched before the widget
 * class is registered and the loop started, and switched back on destruction.
 */
#include "SpriteTestFrame.h"

#include "SpriteTestWidget.h"
#include "platform/EngineClock.h"
#include "lua/binding/ScriptBinding.h"

SpriteTestFrame::SpriteTestFrame(int width, int height) {
    EngineClock::useVirtual(true);
    ScriptBinding<SpriteTestWidget>::registerClass(lua());
    start(width, height);
}

SpriteTestFrame::~SpriteTestFrame() {
    EngineClock::useVirtual(false);
}

void SpriteTestFrame::frames(int n) {
    // The limit counts from the current frame, so each call runs n more frames.
    setFrameLimit(frameNumber() + n);
    setRunning(true);
    run();
}
