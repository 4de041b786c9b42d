#pragma once

#include "runtime/GameFrame.h"

// The game's frame, the one the program builds: the engine's frame with the game's script
// classes (FindDiffPic, FindDiffContainer) registered before the frame's own start-up, the
// frame-rate display off once start-up is over, and the paced loop.
class FindDiffFrame : public GameFrame {
  public:
    FindDiffFrame() = default;
    // Releases the picture pair's images while video is still open.
    ~FindDiffFrame() override;

    // The game classes, GameFrame::init, then the frame-rate display off: whatever the game
    // script's top-level code chose is undone; a later SetEnableFPS switches it on again.
    void init() override;
    // The paced loop: frame-rate count, overlay text and 25 frames per second.
    void run() override;
};
