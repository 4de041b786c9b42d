#pragma once

#include "ScriptTestFrame.h"

// The frame of the sprite-holder tests: the virtual clock, the test widget class registered,
// a 16-bit screen and GUI, and frames run on demand.
class SpriteTestFrame : public ScriptTestFrame {
  public:
    SpriteTestFrame(int width, int height);
    ~SpriteTestFrame() override;

    // Runs n frames of the loop.
    void frames(int n);
};
